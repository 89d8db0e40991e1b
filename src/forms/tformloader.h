// SPDX-License-Identifier: MIT
// Reads a form description, a Qt Designer .ui document, into an existing form object, creating
// the layer's own controls for the class names the description uses.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class QObject;
class QPixmap;
class QWidget;

namespace forms {

// A picture from a file or resource; a null pixmap if there is none or it cannot be read.
QPixmap ReadPicture(const QString& path);

class TForm;

class TFormLoader {
public:
    explicit TFormLoader(TForm& form);
    ~TFormLoader();
    TFormLoader(const TFormLoader&) = delete;
    TFormLoader& operator=(const TFormLoader&) = delete;

    // Reads the whole document first and builds nothing unless it is well formed, then sets the
    // form's properties and makes its controls with theirs. The root widget must name the
    // form's class: the form itself is filled in, not a new one. False if anything did not fit;
    // Problem() then says what.
    bool Load(QIODevice& device);

    // Then, once the form has bound its controls (a control it misses is the plainer message),
    // the tab order and the signal connections the description lists.
    bool Connect();

    // The controls made, in the order the description lists them.
    const std::vector<QWidget*>& Created() const { return created_; }

    // The first thing that did not fit, empty if all did.
    const QString& Problem() const { return problem_; }

    struct Node;

private:
    void Build(const Node& widget, QWidget* parent);
    void ApplyProperty(QWidget& widget, const Node& property);
    void ApplyTabStops(const Node& tabstops);
    void ApplyConnections(const Node& connections);
    QObject* Named(const QString& name) const;
    void Fail(const QString& problem);

    TForm& form_;
    std::unique_ptr<Node> ui_;
    std::vector<QWidget*> created_;
    QString problem_;
    int pixels_per_inch_ = 96;
};

} // namespace forms
