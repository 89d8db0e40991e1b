// SPDX-License-Identifier: MIT
#include "cli/tool.h"
#include "rtl/localesep.h"

#ifdef _WIN32
#include <string>
#include <vector>

#include <windows.h>

// The arguments in UTF-8, as Linux hands them over. The ANSI ones would have passed through the
// code page's best-fit mapping, which makes a full-width digit a digit and a letter the code page
// lacks a question mark; a lone surrogate becomes the replacement character.
int wmain(int argc, wchar_t** wide_argv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide_argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string& arg = args.emplace_back(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide_argv[i], -1, arg.data(), size, nullptr, nullptr);
        arg.pop_back(); // the terminating NUL
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return cli::Main(argc, argv.data(), rtl::LocaleDecimalSeparator);
}
#else
int main(int argc, char** argv)
{
    return cli::Main(argc, argv, rtl::LocaleDecimalSeparator);
}
#endif
