// The world the Wine rig gives every Windows program: Japanese code page,
// Windows 2000 by default, a gothic font behind "ＭＳ ゴシック", the Documents
// folder inside the prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Programs write into the user's Documents folder; Wine links it to the Linux
// home, and the rig makes it a folder of the prefix instead. A file made there
// must not show in the home folder, which Wine names in WINEHOMEDIR
// (\??\Z:\root).
TEST(Rig, DocumentsIsAFolderOfThePrefixNotTheHome) {
  char home[MAX_PATH] = {};
  const DWORD home_length = GetEnvironmentVariableA("WINEHOMEDIR", home, sizeof home);
  ASSERT_GT(home_length, 0u);
  ASSERT_LT(home_length, sizeof home);
  const std::string nt_prefix = "\\??\\";
  ASSERT_EQ(std::string(home).rfind(nt_prefix, 0), 0u) << home;
  const std::string home_folder = home + nt_prefix.size();
  char profile[MAX_PATH] = {};
  const DWORD profile_length = GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile);
  ASSERT_GT(profile_length, 0u);
  ASSERT_LT(profile_length, sizeof profile);
  const std::string marker_name = "\\glyphora-rig-documents-marker.txt";
  const std::string marker = std::string(profile) + "\\Documents" + marker_name;
  HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const bool in_home = GetFileAttributesA((home_folder + marker_name).c_str()) != INVALID_FILE_ATTRIBUTES;
  DeleteFileA(marker.c_str());
  EXPECT_FALSE(in_home) << marker << " shows in " << home_folder;
}

}  // namespace
