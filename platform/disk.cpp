// Placeholder until the host mapping lands.
#include "platform/disk.h"
