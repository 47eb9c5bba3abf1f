// The world the Wine rig gives every Windows program: Japanese code page,
// Windows 2000 by default, a gothic font behind "ＭＳ ゴシック".
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Rig, AnsiCodePageIs932) {
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(GetOEMCP(), 932u);
}

TEST(Rig, ReportsWindows2000) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_EQ(sizeof info, 148u);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 0u);
}

TEST(Rig, GothicFontResolves) {
  HDC screen = GetDC(nullptr);
  LOGFONTA wanted{};
  wanted.lfHeight = -16;
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  std::strcpy(wanted.lfFaceName, "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");  // ＭＳ ゴシック
  HFONT font = CreateFontIndirectA(&wanted);
  HGDIOBJ old = SelectObject(screen, font);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(screen, sizeof face, face);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  EXPECT_STREQ(face, wanted.lfFaceName);
  EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);
}

}  // namespace
