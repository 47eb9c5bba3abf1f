#include "conversion/stretch_rule.h"
