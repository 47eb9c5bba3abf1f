// The resource id of the built-in sample picture (the bytes of a 60 x 56 BMP).
#pragma once
#define Sample_Picture_Resource_Id 101
