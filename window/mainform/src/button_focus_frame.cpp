#include "button_focus_frame.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

constexpr int kFrameInset = 3;  // pixels inside the button's bevel

// The application's style, with the frame drawn over a focused button.
class FocusFrameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(
        option->rect.adjusted(kFrameInset, kFrameInset, -kFrameInset - 1, -kFrameInset - 1));
    painter->restore();
  }
};

}  // namespace

void ShowFocusFrame(QPushButton* button) {
  // A style of the application's kind (the proxy owns it), so that the
  // buttons look like every other control of the window.
  auto* style = new FocusFrameStyle(QStyleFactory::create(QApplication::style()->name()));
  style->setParent(button);  // lives as long as the button
  button->setStyle(style);
}
