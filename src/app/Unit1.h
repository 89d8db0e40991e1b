// SPDX-License-Identifier: MIT
// The main window: two numbers in, their greatest common divisor and least common multiple out.
#pragma once

#include "forms/tcontrols.h"
#include "forms/tform.h"

#include <cstdint>
#include <string>
#include <string_view>

class TForm1 : public forms::TForm {
public:
    // The form's own description, a resource of the program.
    static constexpr std::string_view kDescription = "TFORM1";

    explicit TForm1(forms::TObject* Owner, std::string_view description = kDescription);

    // Filled by name from the description.
    forms::TEdit* Edit1 = nullptr;
    forms::TEdit* Edit2 = nullptr;
    forms::TBitBtn* BitBtn1 = nullptr;
    forms::TBitBtn* BitBtn2 = nullptr;
    forms::TLabel* Label1 = nullptr;
    forms::TLabel* Label2 = nullptr;
    forms::TLabel* Label3 = nullptr;
    forms::TBitBtn* BitBtn3 = nullptr;

    // The commands, bound to the buttons' OnClick by the description. Both let their errors go
    // to the application's error box.
    void BitBtn1Click(forms::TObject* Sender);
    void BitBtn2Click(forms::TObject* Sender);

    // The working numbers of the Euclid loop, kept between commands.
    std::int32_t Number1 = 0;
    std::int32_t Number2 = 0;
    std::int32_t Remainder = 0;

private:
    // A right click on a result box: "Копировать" takes the text shown; on the LCM box, while it
    // shows a rounded form, "Копировать точное значение" takes the whole multiple.
    void ShowResultMenu(forms::TLabel& box);

    // The whole multiple behind Label2's rounded form, also its tooltip; empty while Label2
    // shows plain digits, which are exact already.
    std::string exact_lcm_;
};

extern TForm1* Form1;
