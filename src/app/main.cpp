// SPDX-License-Identifier: MIT
// The program's entry: the application object creates the main window and runs it; failures
// are the application object's to show.
#include "app/Unit1.h"
#include "forms/tapplication.h"

int main()
{
    forms::Application->Initialize();
    forms::Application->CreateForm(Form1);
    return forms::Application->Run();
}
