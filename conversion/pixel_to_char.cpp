#include "conversion/pixel_to_char.h"
