// SPDX-License-Identifier: MIT
// The program's start-up with the main window's description missing, for the X11 test to watch
// the start-up error box and the exit code that follows it.
#include "app/Unit1.h"
#include "forms/tapplication.h"

namespace {

class TMissingForm1 : public TForm1 {
public:
    explicit TMissingForm1(forms::TObject* Owner) : TForm1(Owner, ":/missing/TFORM1") {}
};

TMissingForm1* MissingForm1 = nullptr;

} // namespace

int main()
{
    forms::Application->Initialize();
    forms::Application->CreateForm(MissingForm1);
    return forms::Application->Run();
}
