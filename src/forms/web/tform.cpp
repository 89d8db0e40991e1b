// SPDX-License-Identifier: MIT
// Reading a form's description into its page elements, and the window's life on the page.
#include "forms/tform.h"

#include "forms/formreader.h"
#include "forms/tapplication.h"
#include "forms/web/page.h"
#include "forms/web/resources.h"
#include "forms/web/tformwindow.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace forms {

namespace {

using desc::Property;
using desc::ValueAs;
using desc::Widget;

// Turns a named description into controls on the page, in two steps. Build finds the bytes in the
// resource table, parses them and sends the form to the page; then for each child it records a
// control in the window and asks the page for an element with the same id, by which Find later
// leads page events back to the control. The tab order waits in the window until Finish, which
// must follow Build. The helpers reduce fonts, colours, captions and bitmaps to the plain numbers
// and bytes the page takes. Faults travel as EReadError until Build hands them to Fail.
constexpr const char* kFontStack = "\"MS Sans Serif\", \"Microsoft Sans Serif\", Tahoma, \"Liberation Sans\", sans-serif";

int Rgb(const desc::Color& c)
{
    return (c.red << 16) | (c.green << 8) | c.blue;
}

// A point size at the design resolution as CSS pixels, which are 96 to the inch.
int FontPixels(const desc::Font& font)
{
    // 8 points give 8 * 96 / 72 = 10.67, rounded to 11 pixels. A font without a point size gives
    // 0, which keeps the form's size.
    return font.point_size ? static_cast<int>(std::lround(*font.point_size * 96.0 / 72.0)) : 0;
}

// Only the "active" group counts, and its first entry for the role wins. Callers turn a missing
// colour into -1, the form's own.
std::optional<int> PaletteColor(const Widget& widget, const char* role)
{
    if (const Property* p = widget.Find("palette"))
        for (const auto& entry : ValueAs<desc::Palette>(*p, widget.name).entries)
            if (entry.group == "active" && entry.role == role)
                return Rgb(entry.color);
    return std::nullopt;
}

// A missing property and an empty one look the same here; where the difference matters, the caller
// asks Find itself.
std::string StringOf(const Widget& widget, const char* property)
{
    const Property* p = widget.Find(property);
    return p == nullptr ? std::string() : ValueAs<desc::String>(*p, widget.name).text;
}

// "&Close" -> "Close" with its mnemonic at character 0; "&&" is one ampersand.
struct Caption {
    std::string text;
    // Counted in characters of text, after the marks are taken out; -1 if no character is marked.
    int mnemonic = -1;
};
// "Sa&ve" becomes "Save" with mnemonic 2: two characters have been counted when the mark is met.
// The first mark wins; later ones are dropped from the text without effect.
Caption ParseCaption(const std::string& raw)
{
    Caption caption;
    int characters = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // An ampersand that ends the caption marks nothing and stays as text.
        if (raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&' && caption.mnemonic < 0)
                caption.mnemonic = characters;
        }
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a character of several bytes
        // moves the position by one.
        if ((static_cast<unsigned char>(raw[i]) & 0xC0) != 0x80)
            ++characters;
        caption.text += raw[i];
    }
    return caption;
}

// A glyph cell as RGBA: an uncompressed Windows bitmap of 4, 8 or 24 bits, bottom-up, its
// bottom-left pixel's colour transparent.
struct Glyph {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};
// Reads a little-endian number from its highest byte down: 36 00 00 00 in hex gives 54.
std::uint32_t Le(std::string_view b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
// Checks the header, then copies the first of the cells that stand side by side in the picture,
// turning the rows top-down for the page.
Glyph ReadGlyph(std::string_view bmp, int cells, const std::string& name)
{
    if (bmp.size() < 54 || bmp.substr(0, 2) != "BM")
        throw EReadError("the picture " + name + " is not a bitmap");
    const auto offset = Le(bmp, 10, 4), header = Le(bmp, 14, 4);
    const auto width = static_cast<int>(Le(bmp, 18, 4)), height = static_cast<int>(Le(bmp, 22, 4));
    const auto bits = static_cast<int>(Le(bmp, 28, 2));
    // Rows are padded to whole groups of four bytes: 18 pixels of 4 bits are 72 bits, which take
    // 12 bytes, not 9.
    const std::size_t stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    // A negative height, which marks a top-down bitmap, is refused here because pixel counts rows
    // from the bottom; so is any compression.
    if ((bits != 4 && bits != 8 && bits != 24) || Le(bmp, 30, 4) != 0 || width <= 0 || height <= 0
        || offset + stride * static_cast<std::size_t>(height) > bmp.size())
        throw EReadError("the picture " + name + " is not a bitmap this program reads");
    // Gives 0xRRGGBB for every depth, with y counted from the top: blue is stored first, so the
    // little-endian read leaves red in the high byte.
    auto pixel = [&](int x, int y) -> std::uint32_t {
        const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
        if (bits == 24)
            return Le(bmp, row + static_cast<std::size_t>(x) * 3, 3);
        // With 4 bits, two pixels share a byte and the even x is in its high half.
        const auto at = bits == 8 ? static_cast<unsigned char>(bmp[row + static_cast<std::size_t>(x)])
                                  : (static_cast<unsigned char>(bmp[row + static_cast<std::size_t>(x / 2)]) >> (x % 2 ? 0 : 4)) & 15;
        // The colour table follows the 14-byte file header and the info header, four bytes an
        // entry, of which the fourth is unused.
        return Le(bmp, 14 + header + static_cast<std::size_t>(at) * 4, 3);
    };
    Glyph glyph;
    // A picture 36 wide with 2 cells gives a glyph 18 wide; a cell count of zero or less is taken
    // as 1.
    glyph.width = width / (cells > 0 ? cells : 1);
    glyph.height = height;
    const std::uint32_t transparent = pixel(0, height - 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // Each pixel that equals the corner's colour becomes transparent, wherever it lies in
            // the cell.
            const std::uint32_t bgr = pixel(x, y);
            glyph.rgba.insert(glyph.rgba.end(), {static_cast<std::uint8_t>(bgr >> 16), static_cast<std::uint8_t>(bgr >> 8),
                                                 static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr == transparent ? 0 : 255)});
        }
    return glyph;
}

std::string_view Resource(std::string_view name)
{
    const auto bytes = web::FindResource(name);
    if (!bytes)
        throw EReadError("Resource " + std::string(name) + " not found");
    return *bytes;
}

} // namespace

TForm::TForm(TObject* /*Owner*/) : window_(std::make_unique<TFormWindow>(*this))
{
}

// Defaulted here, where TFormWindow is complete, as destroying window_ requires.
TForm::~TForm() = default;

void TForm::Close()
{
    // The main form is not hidden: it stays until the program ends, which its closing starts.
    if (Application->MainForm() == this)
        Application->Terminate();
}

std::vector<TForm::Built> TForm::Build(std::string_view description, std::string_view class_name)
{
    const std::string name(description);
    // Looked up in its own try, so that a missing resource is reported without the "Error reading"
    // prefix. Fail must not return here: the lambda would have no value to give.
    const std::string_view bytes = [&] {
        try {
            return Resource(description);
        } catch (const EReadError& error) {
            Fail(error.Message());
        }
    }();
    std::vector<Built> built;
    TFormWindow& window = *window_;
    try {
        desc::Document document = desc::Read(bytes);
        const Widget& root = document.root;
        // Checked before the first call to the page, so a description of another class draws
        // nothing.
        if (document.class_name != class_name)
            throw EReadError("the description is of " + document.class_name + ", not of " + std::string(class_name));
        const Property* geometry = root.Find("geometry");
        const desc::Rect size = geometry ? ValueAs<desc::Rect>(*geometry, root.name) : desc::Rect{};
        const Property* font = root.Find("font");
        const desc::Font form_font = font ? ValueAs<desc::Font>(*font, root.name) : desc::Font{};
        const std::string color = StringOf(root, "Color");
        nodnok_page_form(StringOf(root, "windowTitle").c_str(), size.width, size.height,
                         color == "clWindow" ? 0xFFFFFF : 0xD4D0C8, kFontStack, FontPixels(form_font), 0x000000);
        // Set as soon as the page has the form, so that the window's destructor removes it even if
        // a later control fails.
        window.created_ = true;
        // Ids start at 1 in the description's order, since the page uses 0 for no control.
        int id = 0;
        for (const Widget& child : root.children) {
            ++id;
            const Property* g = child.Find("geometry");
            const desc::Rect r = g ? ValueAs<desc::Rect>(*g, child.name) : desc::Rect{};
            const std::string accessible = StringOf(child, "accessibleName");
            const Property* f = child.Find("font");
            const desc::Font own = f ? ValueAs<desc::Font>(*f, child.name) : desc::Font{};
            const int px = FontPixels(own);
            // An unstated weight becomes -1, which keeps the form's; a stated one becomes 1 or 0.
            const int bold = own.bold ? (*own.bold ? 1 : 0) : -1;
            // Filled for buttons only; edits and labels are returned with an empty handler name.
            std::string on_click;
            if (child.class_name == "TEdit") {
                window.controls_.push_back(std::make_unique<web::PageEdit>(id, child.name));
                nodnok_page_edit(id, r.x, r.y, r.width, r.height, accessible.c_str());
            } else if (child.class_name == "TLabel") {
                const std::string text = StringOf(child, "text");
                const Property* autosize = child.Find("AutoSize");
                const Property* fill = child.Find("autoFillBackground");
                const bool filled = fill && ValueAs<bool>(*fill, child.name);
                // The palette's colour counts only when the label fills its background.
                const int background = filled ? PaletteColor(child, "Window").value_or(-1) : -1;
                // A box the description leaves empty shows results: it announces each new one.
                const bool live = text.empty() && !accessible.empty();
                window.controls_.push_back(std::make_unique<web::PageLabel>(id, child.name, text));
                // A label that does not mention AutoSize sizes itself.
                nodnok_page_label(id, r.x, r.y, r.width, r.height, accessible.c_str(), text.c_str(), background,
                                  kFontStack, px, bold, PaletteColor(child, "WindowText").value_or(-1),
                                  autosize == nullptr || ValueAs<bool>(*autosize, child.name) ? 1 : 0, live ? 1 : 0);
            } else if (child.class_name == "TBitBtn") {
                const bool closes = StringOf(child, "Kind") == "bkClose";
                // The standard caption applies only when there is no text property at all; a text
                // given as empty stays empty.
                const Caption caption = ParseCaption(closes && !child.Find("text") ? "&Close" : StringOf(child, "text"));
                // The pixels live until this child is done, so the page has to take them during
                // its call.
                std::optional<Glyph> glyph;
                if (const Property* p = child.Find("Glyph")) {
                    std::string path = ValueAs<desc::Pixmap>(*p, child.name).path;
                    // Resources are registered under bare names: ":/ARROW" is looked up as
                    // "ARROW".
                    if (path.rfind(":/", 0) == 0)
                        path.erase(0, 2);
                    const Property* n = child.Find("NumGlyphs");
                    glyph = ReadGlyph(Resource(path), n ? ValueAs<int>(*n, child.name) : 1, path);
                } else if (closes) {
                    // Used only when the button names no Glyph of its own; of the two cells the
                    // first is kept.
                    glyph = ReadGlyph(Resource("BBCLOSE"), 2, "BBCLOSE");
                }
                auto button = std::make_unique<web::PageBitBtn>(id, child.name);
                // Capturing this is sound because the button belongs to the window that the form
                // owns.
                if (closes)
                    button->OnClick = [this](TObject*) { Close(); };
                window.controls_.push_back(std::move(button));
                nodnok_page_button(id, r.x, r.y, r.width, r.height, accessible.c_str(), caption.text.c_str(),
                                   caption.mnemonic, kFontStack, px, bold,
                                   PaletteColor(child, "ButtonText").value_or(-1), glyph ? glyph->rgba.data() : nullptr,
                                   glyph ? glyph->width : 0, glyph ? glyph->height : 0,
                                   StringOf(child, "Layout") != "blGlyphLeft" ? 1 : 0);
                on_click = StringOf(child, "OnClick");
            } else {
                throw EReadError("the class " + child.class_name + " of " + child.name + " is not a control of this program");
            }
            // Takes the control just added, so each branch above must push exactly one or throw.
            built.push_back({&window.controls_.back()->Control(), child.class_name, on_click});
        }
        // Moved out because document ends with this block, while Finish needs the names later.
        window.tab_stops_ = std::move(document.tab_stops);
    } catch (const EReadError& error) {
        Fail("Error reading " + name + ": " + error.Message());
    }
    window.description_name_ = name;
    return built;
}

// Translates names to ids in tab order, skipping a name that no control has. The list is cleared
// afterwards, so a second call would send the page an empty order.
void TForm::Finish()
{
    std::vector<int> ids;
    for (const std::string& stop : window_->tab_stops_)
        for (const auto& control : window_->controls_)
            if (control->ControlName() == stop)
                ids.push_back(control->Id());
    nodnok_page_tab_order(ids.data(), static_cast<int>(ids.size()));
    window_->tab_stops_.clear();
}

TFormWindow::~TFormWindow()
{
    // A window whose description failed before the form was sent has nothing to remove.
    if (created_)
        nodnok_page_remove();
}

void TFormWindow::Show()
{
    nodnok_page_show();
}

// Null for an unknown id, and for the 0 that the page gives when nothing has the focus. The window
// keeps ownership of the control.
web::PageControl* TFormWindow::Find(int id) const
{
    for (const auto& control : controls_)
        if (control->Id() == id)
            return control.get();
    return nullptr;
}

} // namespace forms
