// SPDX-License-Identifier: MIT
// What the check must refuse: the tool taking the separator from the window layer.
#include "cli/tool.h"
#include "forms/tapplication.h"

int main(int argc, char** argv)
{
    return cli::Main(argc, argv, [] { return forms::Application->DecimalSeparator(); });
}
