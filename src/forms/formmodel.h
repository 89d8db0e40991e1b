// SPDX-License-Identifier: MIT
// A form description as this program's form: every property read, checked and given its default
// here, once, so that a backend only maps typed decisions to its platform's windows and never
// reads a property itself. No toolkit here.
//
// What a description may hold (the capitalised properties are the program's own, written with
// stdset="0"); anything else is an EReadError with the same text on every platform:
//   the form     geometry (its size only), windowTitle, font, Color (clBtnFace, clWindow), Left,
//                Top (kept, not used), PixelsPerInch (> 0), TextHeight (> 0)
//   TLabel       geometry, accessibleName, text, font, palette (Window, WindowText),
//                autoFillBackground, AutoSize
//   TEdit        geometry, accessibleName, font, palette (Text)
//   TBitBtn      geometry, accessibleName, text, font, palette (ButtonText), OnClick,
//                Kind (bkCustom, bkClose), Layout (blGlyphLeft, blGlyphRight), Glyph,
//                NumGlyphs (1 to 4)
// Controls sit on the form itself, never inside one another. A palette gives each of its roles
// one opaque colour, the same in every group it names.
#pragma once

#include "forms/ereaderror.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forms::model {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A face at the design resolution. A control's own font starts from the form's and takes what
// its description changes.
struct Font {
    std::string family = "MS Sans Serif"; // UTF-8; the platform may stand another face in for it
    int points = 8;
    bool bold = false;
    // The character height in pixels at the design resolution: round(points * ppi / 72), so 8
    // points are 11 pixels at 96 pixels per inch and 13 at 120.
    int pixels = 11;
    friend bool operator==(const Font&, const Font&) = default;
};

// A decoded picture, top row first. Its bottom-left pixel's colour is transparent: the face
// shows through it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // width * height
    Rgb transparent;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// A caption with an accelerator: "&Close" is shown "Close" with the C underlined and Alt+C
// presses it; "&&" is one ampersand.
struct Caption {
    static constexpr std::size_t kUnmarked = std::string::npos;
    std::string text;      // UTF-8, as written, with its ampersands (a Win32 window text keeps them)
    std::string shown;     // UTF-8, without the marks
    char32_t mnemonic = 0; // the marked character lower-cased; 0 if none
    // Where the marked character starts in shown, in bytes: the one drawn underlined.
    std::size_t marked = kUnmarked;
    friend bool operator==(const Caption&, const Caption&) = default;
};
Caption ParseCaption(std::string_view text);
// The case an accelerator is known by: a Latin or Cyrillic capital as its small letter, any other
// character as it is.
char32_t MnemonicCase(char32_t c);

// The system colour a form is filled with.
enum class FormColor { BtnFace, Window };
enum class ButtonKind { Custom, Close };
enum class ButtonLayout { GlyphLeft, GlyphRight };

// What every control has. Bounds are design pixels in the form's client area.
struct Control {
    std::string name;
    Rect bounds;
    std::string accessible_name; // UTF-8; empty if none (a button's is then its shown caption)
    Font font;                   // its own or the form's
    bool own_font = false;
    std::optional<Rgb> text_color; // none: the system's window text colour
    friend bool operator==(const Control&, const Control&) = default;
};

struct Edit : Control {
    friend bool operator==(const Edit&, const Edit&) = default;
};

struct Label : Control {
    std::string text; // UTF-8, shown as it is (no accelerator)
    // Its own background (autoFillBackground with a Window colour); none: the form's colour.
    std::optional<Rgb> background;
    // Takes the size of its text in its font, keeping its left and top.
    bool auto_size = true;
    // Tells assistive technology of each new caption: a label is where this program's results
    // appear, and the focus stays in the edit meanwhile.
    bool announces_changes = true;
    friend bool operator==(const Label&, const Label&) = default;
};

struct BitBtn : Control {
    Caption caption; // bkClose without a text: "&Close"
    ButtonKind kind = ButtonKind::Custom;
    ButtonLayout layout = ButtonLayout::GlyphLeft;
    // bkClose without a Glyph: the stock door picture BBCLOSE, two cells.
    std::optional<Picture> glyph;
    int num_glyphs = 1;   // cells of equal width across the glyph: 0 normal, 1 disabled
    std::string on_click; // the handler OnClick names; empty if none
    // A click asks the window it is on to close (bkClose), after any bound handler.
    bool closes_window = false;
    friend bool operator==(const BitBtn&, const BitBtn&) = default;
};

using AnyControl = std::variant<Edit, Label, BitBtn>;

// The name every control has, whatever its kind.
const Control& Common(const AnyControl& control);
// "TEdit", "TLabel" or "TBitBtn".
const char* ClassOf(const AnyControl& control);

// The resolution of a description that does not say its own.
inline constexpr int kDesignPixelsPerInch = 96;

struct Form {
    std::string class_name; // "TForm1"
    std::string name;       // "Form1"
    std::string caption;    // UTF-8
    int client_width = 0, client_height = 0;
    Font font;
    FormColor color = FormColor::BtnFace;
    int left = 0, top = 0; // stored only: the window system places the window
    int pixels_per_inch = kDesignPixelsPerInch;
    std::optional<int> text_height;   // the height of "0" in the form's font at design time
    std::vector<AnyControl> controls; // in creation order
    // Every control that takes the focus (edits and buttons), the description's tab stops first,
    // then the others in creation order; indices into controls.
    std::vector<std::size_t> tab_order;
    friend bool operator==(const Form&, const Form&) = default;
};

// The bytes of a resource of the program by its name ("TFORM1", "ARROW", "BBCLOSE"); nullopt if
// there is none.
using ResourceSource = std::function<std::optional<std::string>(std::string_view name)>;

// Reads a description's bytes as a form of class_name. A Glyph's path names its resource by its
// last part (":/glyphs/ARROW" is ARROW). Throws EReadError with a plain sentence; the caller
// says which description it was.
Form Read(std::string_view bytes, std::string_view class_name, const ResourceSource& pictures);

// The name a description (a resource, or a file's path in tests) goes by in messages: a path's
// last part.
std::string DescriptionName(std::string_view description);
// "Error reading TFORM1: " and the sentence, for a failure of what is built from a description
// (forms/formpack.h's ReadDescription reads one).
[[noreturn]] void FailReading(std::string_view description, const EReadError& error);

// Reads an uncompressed 1-, 4-, 8- or 24-bit .bmp file's bytes; nullopt if they are not one.
std::optional<Picture> ReadBmp(std::string_view bytes);

// One cell of a glyph of `cells` equal cells across, as 8-bit RGBA rows, top first: the picture's
// transparent colour fully clear, every other pixel opaque, so the face shows through exactly
// there whatever the backend draws it on.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4
};
RgbaImage GlyphCell(const Picture& picture, int cells, int index);

// Laying the form out on a screen of another resolution, for a backend that does it itself
// (one whose toolkit scales whole windows uses the design pixels as they are).
struct Scaling {
    int to = 1, from = 1;
    int operator()(int value) const; // value * to / from, rounded
};

// An image button's face: its caption and its glyph laid out as one group.
struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
struct ButtonFace {
    Rect glyph;   // the glyph's cell; 0 x 0 without a glyph
    Rect caption; // the caption as measured; 0 x 0 without one
    friend bool operator==(const ButtonFace&, const ButtonFace&) = default;
};
// Glyph cell and measured caption as one group in the order layout gives, 4 pixels apart where
// both are there, centred across client: an odd spare pixel goes to the right margin, and a
// group wider than client overflows on the right by the odd pixel more. Each is centred down
// client on its own, the odd pixel below. Pressed, everything moves one pixel right and down.
// unit: the caller's units to a pixel, for a layout finer than whole pixels (a browser lays
// text out in 64ths), so that the caption stays where the caller's own centring would put it.
//     client {0, 0, 89, 25}, cell 16 x 16, caption 24 x 13, GlyphRight
//         -> caption {22, 6, 24, 13}, glyph {50, 4, 16, 16}
ButtonFace LayOutButtonFace(const Rect& client, Size cell, Size caption, ButtonLayout layout, bool pressed,
                            int unit = 1);

// The form font's character height on a screen of screen_ppi: its design pixels scaled.
int ScreenFontPixels(const Form& form, int screen_ppi);
// Given the height of "0" that the backend measured in the form's font at ScreenFontPixels:
// everything is scaled by measured / TextHeight where those differ, else left as designed.
Scaling ScalingFor(const Form& form, int measured_text_height);

} // namespace forms::model
