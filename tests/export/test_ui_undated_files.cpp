// Measurement files whose date text is no date (empty, a word, an impossible day,
// Japanese text) in every readable format: they open, redraw, export (JPEG with its
// marker CSV, image workbook), copy and save like any other, the window shows the text
// as it stands, and saving keeps it unchanged.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "export/export_window_fixture.h"
#include "export/ui/frm_jpeg.h"
#include "fixtures/m30_text_fixture.h"
#include "measurement/date_text.h"
#include "measurement/file_type.h"
#include "measurement/wqd_file.h"
#include "measurement/ztx_file.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "systemdata/language_texts.h"
#include "view/ui/frm_main.h"
#include "workbooks/workbook_writer.h"

namespace tq {
namespace {

using namespace tq::testing;

enum class Format { Wqd, M30Text, Txd, Ztx };

struct UndatedCase {
  std::string name;
  Format format;
  QString date;
};

void PrintTo(const UndatedCase& c, std::ostream* os) { *os << c.name; }

const QString kJapanese = QStringLiteral("測定日不明");

// The file of the case, written by the fixture writers with the date text as its date.
QString WriteUndatedFile(const SampleFiles& files, const UndatedCase& c) {
  const QByteArray date = AnsiEncode(c.date);
  switch (c.format) {
    case Format::Wqd: {
      fixtures::WqdDescription d = fixtures::RealisticWqd(40, {{20, 120}});
      d.date = date;
      return files.bytes(QStringLiteral("W0001.WQD"), fixtures::MakeWqdFile(d));
    }
    case Format::M30Text: {
      fixtures::M30TextDescription d = fixtures::RealisticM30Text(40, {{20, 120}});
      fixtures::SetM30TextDate(d, date);
      return files.bytes(QStringLiteral("M0001.DAT"), fixtures::MakeM30TextFile(d));
    }
    case Format::Txd: {
      fixtures::ScanScene scene;
      scene.traces = 40;
      fixtures::TxdFixture f = fixtures::RealisticTxd(scene, true);
      fixtures::SetTxdHeaderValue(f, "Date", date.toStdString());
      const QString p = files.path(QStringLiteral("B0001.TXD"));
      fixtures::WriteTxdFixture(p, f);
      return p;
    }
    case Format::Ztx: {
      fixtures::ScanScene scene;
      scene.traces = 40;
      fixtures::ZtxFixture f = fixtures::RealisticZtx(scene);
      f.Date = date.toStdString();
      const QString p = files.path(QStringLiteral("Z0001.ZTX"));
      fixtures::WriteZtxFixture(p, f);
      return p;
    }
  }
  return {};
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UndatedFile : public ExportWindowTest, public ::testing::WithParamInterface<UndatedCase> {
 protected:
  void SetUp() override {
    ExportWindowTest::SetUp();
    gDefaultSettings.MeasurementDatePrint = 0;  // the date line in every picture
    gDefaultSettings.CreationDatePrint = 0;
    gDefaultSettings.PrintingForm = 0;  // JPEG and marker CSV
    InstallImageWorkbookWriter();
  }

  ScriptedClipboard clipboard;
};

TEST_P(UndatedFile, OpensRedrawsExportsAndSavesItsDateAsItStands) {
  const UndatedCase& c = GetParam();
  const QString path = WriteUndatedFile(files, c);
  const QByteArray original = FileBytes(path);

  // Load: no message 21, the date text kept (a ZTX field with its blank padding).
  Open(path);
  ASSERT_TRUE(w);
  EXPECT_TRUE(boxes.shown().empty());
  const QString stored = w->dataInfo.Date;
  EXPECT_EQ(stored, c.format == Format::Ztx ? c.date + QString(20 - AnsiEncode(c.date).size(), QLatin1Char(' '))
                                            : c.date);
  EXPECT_EQ(MeasurementDateText(stored, DateForm::General), c.date);

  // The caption shows it as it stands; a full redraw keeps it there.
  const QString field = QStringLiteral("  [") + gLanguageTexts.DataCap[2] + QStringLiteral(" : ") + c.date +
                        QStringLiteral("]");
  EXPECT_TRUE(w->windowTitle().contains(field)) << w->windowTitle().toStdString();
  ASSERT_TRUE(w->RefreshView(w->hsc->Value(), 1, 1, 1, 1, 1));
  EXPECT_TRUE(w->windowTitle().contains(field));

  // The JPEG dialog shows the text; left so, the export prints it and changes nothing.
  w->menu2Click(4);
  auto* dialog = qobject_cast<frmJpeg*>(w->jpegForm.data());
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->Option1[4]->isChecked());
  EXPECT_EQ(dialog->Text2[0]->text(), c.date);
  const QString jpeg = files.path(QStringLiteral("undated.jpg"));
  dialogs.answerNext({jpeg});
  dialog->Command2Click(0);
  EXPECT_TRUE(Shown(3)) << boxes.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QFile::exists(jpeg));
  EXPECT_EQ(w->dataInfo.Date, stored);
  EXPECT_EQ(w->modified, 0);

  // The clipboard copy with its date line.
  w->menu2Click(5);
  EXPECT_EQ(clipboard.sets(), 1);

  // The image workbook of the batch road (the measurement's own date, null MjD).
  SaveJpgArgs args;
  args.options.MjDChk = 0;
  args.MFChk = 1;
  args.fpath = files.path(QString());
  args.FName = QStringLiteral("undated");
  EXPECT_TRUE(SaveJPG(*w, args).ok);
  EXPECT_TRUE(QFile::exists(files.path(QStringLiteral("undated.xlsx"))));
  EXPECT_EQ(w->dataInfo.Date, stored);
  EXPECT_EQ(w->modified, 0);

  // Save: in place for the writable formats (a WQD byte for byte, a device ZTX its date
  // field byte for byte: saving marks its header code), save-as for the others; the file
  // written reads back with the same date text.
  boxes.clear();
  const bool m50 = IsModelM50(w->fileType);
  if (c.format == Format::Wqd) {
    w->menu2Click(2);
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(FileBytes(path), original);
  } else if (c.format == Format::Ztx) {
    w->menu2Click(2);
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(FileBytes(path).mid(18, 20), original.mid(18, 20));
  } else {
    const QString target = files.path(m50 ? QStringLiteral("saved.ZTX") : QStringLiteral("saved.WQD"));
    dialogs.answerNext({target});
    w->menu2Click(3);
    EXPECT_TRUE(Shown(3));
    Measurement again;
    ASSERT_TRUE(m50 ? ReadZtxFile(target, again) : ReadWqdFile(target, again));
    EXPECT_EQ(again.dataInfo.Date.trimmed(), c.date.trimmed());
  }
  EXPECT_EQ(w->modified, 0);
}

std::vector<UndatedCase> Cases() {
  const std::pair<const char*, Format> formats[] = {
      {"Wqd", Format::Wqd}, {"M30Text", Format::M30Text}, {"Txd", Format::Txd}, {"Ztx", Format::Ztx}};
  const std::pair<const char*, QString> dates[] = {
      {"Empty", QString()},
      {"Word", QStringLiteral("NO DATE")},
      {"ImpossibleDay", QStringLiteral("2024/13/45")},
      {"Japanese", kJapanese},
  };
  std::vector<UndatedCase> cases;
  for (const auto& [fname, format] : formats) {
    for (const auto& [dname, date] : dates) cases.push_back({std::string(fname) + dname, format, date});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, UndatedFile, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<UndatedCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace tq
