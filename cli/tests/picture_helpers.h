// The picture writers and the scratch folder of the readers' tests
// (pictures/tests/), named in the front end's tests as their own helpers are:
// testing::Make_Bmp, testing::Scratch_Folder.
#pragma once

#include "pictures/tests/picture_writers.h"
#include "pictures/tests/scratch_folder.h"

namespace glyphora::cli::testing {

using namespace pictures::testing;

}  // namespace glyphora::cli::testing
