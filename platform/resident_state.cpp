// Placeholder until the hand-over form lands.
#include "platform/resident_state.h"
