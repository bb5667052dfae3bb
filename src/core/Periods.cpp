#include "Periods.h"
