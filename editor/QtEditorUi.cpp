#include "editor/QtEditorUi.h"

#include <QByteArray>
#include <QColor>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

QString ToQt(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

std::string FromQt(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

QImage ToQImage(const TBitmap& b) {
  if (b.Width() < 1 || b.Height() < 1 || (b.BitsPerPixel() != 24 && b.BitsPerPixel() != 32)) return QImage();
  QImage out(b.Width(), b.Height(), QImage::Format_RGB32);
  const size_t bytes = size_t(b.BitsPerPixel() / 8);
  for (int32_t y = 0; y < b.Height(); ++y) {
    const uint8_t* row = b.ScanLine(y);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int32_t x = 0; x < b.Width(); ++x) {
      const uint8_t* p = row + size_t(x) * bytes;
      line[x] = qRgb(p[2], p[1], p[0]);
    }
  }
  return out;
}

TBitmapEx FromQImage(const QImage& image) {
  TBitmapEx out;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  out.SetSize(rgb.width(), rgb.height(), 24);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uint8_t* row = out.ScanLine(y);
    for (int x = 0; x < rgb.width(); ++x) {
      row[size_t(x) * 3 + 0] = uint8_t(qBlue(line[x]));
      row[size_t(x) * 3 + 1] = uint8_t(qGreen(line[x]));
      row[size_t(x) * 3 + 2] = uint8_t(qRed(line[x]));
    }
  }
  return out;
}

QString QtFileFilter(const std::string& filter) {
  const QStringList parts = ToQt(filter).split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i].trimmed();
    // "Bitmap files (*.BMP)": Qt reads its patterns from the parentheses.
    const qsizetype open = label.lastIndexOf('(');
    if (open > 0 && label.endsWith(')')) label = label.left(open).trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      for (const QString& v : {p.toLower(), p.toUpper()})
        if (!patterns.contains(v)) patterns << v;
    }
    out << label + " (" + patterns.join(' ') + ")";
  }
  return out.join(";;");
}

void TQtEditorUi::Done() const {
  if (AfterDialog) AfterDialog();
}

std::optional<std::string> TQtEditorUi::InputQuery(const std::string& caption, const std::string& prompt,
                                                   const std::string& initial) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(Owner, ToQt(caption), ToQt(prompt), QLineEdit::Normal, ToQt(initial), &ok);
  Done();
  return ok ? FromQt(answer) : std::string();
}

tessel::TMsgAnswer TQtEditorUi::ShowMessage(const std::string& text, const std::string& caption, tessel::TMsgIcon icon,
                                            tessel::TMsgButtons buttons) {
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case tessel::TMsgIcon::None: break;
    case tessel::TMsgIcon::Information: qicon = QMessageBox::Information; break;
    case tessel::TMsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case tessel::TMsgIcon::Error: qicon = QMessageBox::Critical; break;
  }
  const bool question = buttons != tessel::TMsgButtons::Ok;
  QMessageBox::StandardButtons shown = QMessageBox::Ok;
  if (buttons == tessel::TMsgButtons::YesNo) shown = QMessageBox::Yes | QMessageBox::No;
  if (buttons == tessel::TMsgButtons::YesNoCancel) shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  QMessageBox box(qicon, ToQt(caption), ToQt(text), shown, Owner);
  if (question) {
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(buttons == tessel::TMsgButtons::YesNo ? QMessageBox::No : QMessageBox::Cancel);
  }
  const int answer = box.exec();
  Done();
  switch (answer) {
    case QMessageBox::Yes: return tessel::TMsgAnswer::Yes;
    case QMessageBox::No: return tessel::TMsgAnswer::No;
    case QMessageBox::Ok: return tessel::TMsgAnswer::Ok;
    default:
      if (buttons == tessel::TMsgButtons::YesNo) return tessel::TMsgAnswer::No;
      return question ? tessel::TMsgAnswer::Cancel : tessel::TMsgAnswer::Ok;
  }
}

std::optional<std::string> TQtEditorUi::OpenFile(const std::string& title, const std::string& filter,
                                                 const std::string& folder) {
  // Paths as the file system spells them, whatever its names hold.
  const QString file =
      QFileDialog::getOpenFileName(Owner, ToQt(title), QFile::decodeName(folder.c_str()), QtFileFilter(filter));
  Done();
  if (file.isEmpty()) return std::nullopt;
  return QFile::encodeName(file).toStdString();
}

std::optional<std::string> TQtEditorUi::SaveFile(const std::string& title, const std::string& filter,
                                                 const std::string& defaultExt) {
  QFileDialog dialog(Owner, ToQt(title), QString(), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(ToQt(defaultExt).remove(0, defaultExt.starts_with('.') ? 1 : 0));
  const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  Done();
  if (!ok) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

std::optional<int32_t> TQtEditorUi::PickColor(int32_t initial) {
  const uint32_t c = uint32_t(initial);
  const QColor chosen =
      QColorDialog::getColor(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)), Owner);
  Done();
  if (!chosen.isValid()) return std::nullopt;
  return int32_t(uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16);
}

void TQtEditorUi::HideToolWindows() {
  if (OnHideToolWindows) OnHideToolWindows();
}

void TQtEditorUi::SetCaption(const std::string& caption) {
  if (OnCaption) OnCaption(caption);
}

void TQtEditorUi::UpdateStatistics() {
  if (OnStatistics) OnStatistics();
}
