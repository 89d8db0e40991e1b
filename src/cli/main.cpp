// SPDX-License-Identifier: MIT
#include "cli/tool.h"
#include "rtl/localesep.h"

int main(int argc, char** argv)
{
    return cli::Main(argc, argv, rtl::LocaleDecimalSeparator);
}
