// The Quick Select colour panels of the Customize dialog as keyboard controls: Tab
// reaches them (one stop each, after `before` and before `after`), the arrow keys, Home
// and End move among them, Space or Enter chooses the focused one; a focus frame shows
// which one has the focus.
//
//   auto* keys = new PresetKeys(panels, control(1090), control(1130), this);
//   QObject::connect(keys, &PresetKeys::chosen, this, [this](int i) { OnPreset(i); });
#pragma once

#include <QObject>
#include <QWidget>
#include <vector>

class QFocusFrame;

class PresetKeys : public QObject {
    Q_OBJECT
public:
    PresetKeys(std::vector<QWidget*> panels, QWidget* before, QWidget* after, QWidget* parent);

signals:
    // The panel at `index` was chosen with the keyboard.
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int IndexOf(const QObject* panel) const;

    std::vector<QWidget*> m_panels;
    QFocusFrame* m_frame = nullptr;
};
