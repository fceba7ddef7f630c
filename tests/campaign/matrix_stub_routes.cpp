#include "tests/campaign/fault_matrix.h"
std::vector<Route> SideRoutes() { return {}; }
