#include "fmKKM.h"
