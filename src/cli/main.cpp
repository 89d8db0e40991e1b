// SPDX-License-Identifier: MIT
#include "cli/batch.h"
#include "forms/locale/localesep.h"

int main(int argc, char** argv)
{
    return cli::Main(argc, argv, forms::LocaleDecimalSeparator);
}
