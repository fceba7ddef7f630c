#include "tests/campaign/fault_matrix.h"
std::vector<Route> MenuRoutes() { return {}; }
std::vector<Route> EntryRoutes() { return {}; }
std::vector<Route> SideRoutes() { return {}; }
