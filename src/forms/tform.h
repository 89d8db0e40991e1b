// SPDX-License-Identifier: MIT
// The base of every window: it reads its look and its controls from a form description, binds
// them to the derived class's members and handlers by name, and hands its closing to the
// application when it is the main form.
//
// A derived form publishes its controls as pointer properties and its handlers as slots taking
// the sender; the description names them:
//     Q_PROPERTY(forms::TEdit* Edit1 MEMBER Edit1)      <widget class="TEdit" name="Edit1">
//     public slots: void BitBtn1Click(QObject* Sender);  <property name="OnClick" stdset="0">
//                                                          <string>BitBtn1Click</string>
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace forms {

class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)

public:
    // The window's background: one of the system's colours, taken from the application palette.
    enum TColor { clBtnFace, clWindow };
    Q_ENUM(TColor)

    ~TForm() override;

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The resolution the description was designed at: its font sizes are points at this many
    // pixels per inch. Qt's high-DPI scaling then scales the window as a whole.
    int PixelsPerInch() const { return pixels_per_inch_; }
    void SetPixelsPerInch(int ppi) { pixels_per_inch_ = ppi; }

    // The height of "0" in the form's font at design time; kept with the description.
    int TextHeight() const { return text_height_; }
    void SetTextHeight(int height) { text_height_ = height; }

protected:
    explicit TForm(QWidget* Owner);

    // Reads the description (a Qt Designer .ui document, usually a resource such as ":/TFORM1")
    // into this form: the window's properties, then its controls, each bound to the member
    // property of its name, then each OnClick to the slot it names. Throws EReadError if the
    // description is missing or damaged or does not fit the class. Called from the derived
    // constructor, once the members it fills exist.
    void ReadDescription(const QString& resource);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyColor();
    void BindComponents(const std::vector<QWidget*>& created);
    void BindEvents(const std::vector<QWidget*>& created);

    TColor color_ = clBtnFace;
    int pixels_per_inch_ = 96;
    int text_height_ = 13;
    int close_key_id_ = 0;
};

} // namespace forms
