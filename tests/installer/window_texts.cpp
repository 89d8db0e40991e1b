// SPDX-License-Identifier: MIT
// Prints what a Windows program's window says: the text of each visible control of the first
// visible top-level window whose title is TITLE (spaces at its end aside), one a line in UTF-8, for scripts/check-installer to read
// the installer's pages as their user sees them. Waits up to 20 seconds for the window.
//     window-texts.exe TITLE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1);
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM search_pointer) {
  auto& search = *reinterpret_cast<Search*>(search_pointer);
  std::wstring title = TextOf(window);
  while (!title.empty() && title.back() == L' ') title.pop_back();
  if (!IsWindowVisible(window) || title != search.title) return TRUE;
  search.found = window;
  return FALSE;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  if (!IsWindowVisible(child)) return TRUE;
  const std::string line = Utf8(TextOf(child));
  if (!line.empty()) std::printf("%s\n", line.c_str());
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window-texts TITLE\n");
    return 2;
  }
  Search search{argv[1]};
  for (int tries = 0; tries < 200 && !search.found; ++tries) {
    EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  if (!search.found) {
    std::fprintf(stderr, "window-texts: no window titled %s\n", Utf8(argv[1]).c_str());
    return 1;
  }
  EnumChildWindows(search.found, PrintChild, 0);
  return 0;
}
