#include "conversion/grid_geometry.h"
