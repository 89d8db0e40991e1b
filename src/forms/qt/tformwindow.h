// SPDX-License-Identifier: MIT
// The window of a form: the QWidget its description fills, with the form's own properties.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace forms {

class TFormWindow : public QWidget {
    Q_OBJECT

public:
    // The window's background: one of the system's colours, taken from the application palette.
    enum TColor { clBtnFace, clWindow };

    TFormWindow();

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The resolution the description was designed at: its font sizes are points at this many
    // pixels per inch. Qt's high-DPI scaling then scales the window as a whole.
    int PixelsPerInch() const { return pixels_per_inch_; }
    void SetPixelsPerInch(int ppi) { pixels_per_inch_ = ppi; }

    // The height of "0" in the form's font at design time; kept with the description.
    int TextHeight() const { return text_height_; }
    void SetTextHeight(int height) { text_height_ = height; }

    // The stored position, only kept: the window system places the window.
    int Left() const { return left_; }
    int Top() const { return top_; }
    void SetStoredPosition(int left, int top);

protected:
    bool event(QEvent* event) override;

private:
    friend class TForm;

    void ApplyColor();

    // What binding still needs of the description once the members are filled.
    std::string description_name_;
    std::vector<std::string> tab_stops_;

    TColor color_ = clBtnFace;
    int pixels_per_inch_ = 96;
    int text_height_ = 13;
    int left_ = 0;
    int top_ = 0;
    int close_key_id_ = 0;
};

} // namespace forms
