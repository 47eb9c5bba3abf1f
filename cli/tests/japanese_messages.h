// SPDX-License-Identifier: MIT
// The built Japanese catalogue in use for one test, English again after it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "messages/catalogue.h"
#include "messages/messages.h"

namespace glyphora::cli::testing {

inline const std::string Built_Japanese_Catalogue =
    std::string(GLYPHORA_BUILT_LOCALE_FOLDER) + "/ja/LC_MESSAGES/glyphora.mo";

class Japanese_Messages {
 public:
  Japanese_Messages() {
    std::optional<messages::Catalogue> catalogue = messages::Catalogue::From_File(Built_Japanese_Catalogue);
    EXPECT_TRUE(catalogue) << Built_Japanese_Catalogue;
    messages::Use_Catalogue(std::move(catalogue));
  }
  ~Japanese_Messages() { messages::Use_Catalogue(std::nullopt); }
  Japanese_Messages(const Japanese_Messages&) = delete;
  Japanese_Messages& operator=(const Japanese_Messages&) = delete;
};

}  // namespace glyphora::cli::testing
