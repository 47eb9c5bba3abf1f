// One assertion for text that leaves the program as code page 932 bytes: on a
// mismatch it shows both texts as readable characters, where they first differ
// and the bytes around that place, instead of two walls of escaped bytes.
//   EXPECT_CP932_EQ(Edit_Bytes(editor), u"無題 - メモ帳");   // text: encoded first
//   EXPECT_CP932_EQ(Read_File_Bytes(path), "\x95\x5C\r\n");  // bytes: as they are
// Natively and under Wine alike.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text.h"

namespace glyphora::testing {

// The predicate behind the macros below; `expected` as bytes, or as text that
// is encoded to code page 932 first.
::testing::AssertionResult Cp932_Equal(const char* actual_expression,
                                       const char* expected_expression, std::string_view actual,
                                       std::string_view expected);
::testing::AssertionResult Cp932_Equal(const char* actual_expression,
                                       const char* expected_expression, std::string_view actual,
                                       Text_View expected);

}  // namespace glyphora::testing

#define EXPECT_CP932_EQ(actual, expected) \
  EXPECT_PRED_FORMAT2(::glyphora::testing::Cp932_Equal, actual, expected)
#define ASSERT_CP932_EQ(actual, expected) \
  ASSERT_PRED_FORMAT2(::glyphora::testing::Cp932_Equal, actual, expected)
