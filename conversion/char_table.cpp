#include "conversion/char_table.h"
