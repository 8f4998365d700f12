// The image builder (TWBIMAGE.clsBuilder): its dialog driven through the
// dialog seam, the tag it makes, the picture it shows from good and bad
// files, its picture folder and settings, and the components it calls.
#include "tests/support/BuilderFixture.h"
#include "tests/support/FifoTrap.h"
#include "tests/support/SeamEvents.h"

#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtEndian>
#include <optional>

using namespace tw;
using tw::test::control;
using tw::test::messageTitles;
using tw::test::messages;
using tw::test::press;
using tw::test::textOf;
using tw::test::type;

namespace {
// The text the builder returns once Command2 is pressed, whatever its fields hold; quickAndPreview
// fills every field first and still expects exactly this.
const QString kQuick = QStringLiteral("<IMG SRC=\"\" ALT=\"_IMAGE_\">");

// Reads the picture that control Image3 holds through its "picture" property. When nothing is
// shown, the property converts to a null QImage, so isNull() means the display is empty.
QImage shown(QDialog* d) { return control(d, "Image3")->property("picture").value<QImage>(); }

// Encodes a solid-colour image of the given format in memory, so each picture file can be told
// apart later by the colour at its centre. This holds for JPEG too, because a flat fill keeps its
// main channel far above the 200 that isRed and isBlue test for.
QByteArray encoded(const QColor& colour, const char* format, QSize size = QSize(20, 10))
{
    // RGB32 has no alpha channel, so both PNG and JPEG can save the same image unchanged.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, so the encoded file is returned without touching the
    // disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The bitwise, reflected CRC-32 that PNG chunk checksums use. It lets claimingPng build chunks
// whose checksums are right, so only the claimed size and the data can make a decoder reject the
// file.
quint32 crc32(const QByteArray& data)
{
    // The register starts as all ones and is inverted at the end, as this CRC requires.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims `side` x `side` pixels, with a few bytes of data behind it.
QByteArray claimingPng(quint32 side)
{
    // The eight-byte PNG signature, so a reader takes the file for a PNG and goes on to read its
    // header chunk.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    char be[4];
    qToBigEndian(side, be);
    // The header data is width, height, then five fixed bytes, 4 + 4 + 5 = 13 bytes. Width and
    // height are both side, e.g. 100000 x 100000 for huge.png.
    ihdr.append(be, 4).append(be, 4).append("\x08\x02\x00\x00\x00", 5);
    qToBigEndian(quint32(13), be);
    // A chunk is laid out as its data length, then type and data, then a CRC over type and data.
    // The 13 is written first because the length counts only the data, not the "IHDR" tag.
    png.append(be, 4).append(ihdr);
    qToBigEndian(crc32(ihdr), be);
    png.append(be, 4);
    // Sixty-four zero bytes do not match what the header promises for so many pixels, so the
    // picture cannot be decoded past its header.
    const QByteArray idat = QByteArray("IDAT") + QByteArray(64, '\0');
    qToBigEndian(quint32(64), be);
    png.append(be, 4).append(idat);
    qToBigEndian(crc32(idat), be);
    // The file ends right after the IDAT checksum, with no further chunk.
    return png.append(be, 4);
}

// Samples the centre pixel, (10, 5) for the 20 x 10 test images. A null image counts as neither
// red nor blue, so a cleared display fails both checks.
bool isRed(const QImage& image) { return !image.isNull() && QColor(image.pixel(image.width() / 2, image.height() / 2)).red() > 200; }
bool isBlue(const QImage& image) { return !image.isNull() && QColor(image.pixel(image.width() / 2, image.height() / 2)).blue() > 200; }
} // namespace

// Each case opens the TWBIMAGE builder with "<p>doc</p>" as the document and "sel" as the
// selection. urlAndStoredButtonsFillTheirField expects these two values in the calls logged on the
// components.
class TestImageBuilder : public QObject, private test::BuilderFixture {
    Q_OBJECT
public:
    // The document and selection given here are the ones the URL and picker components later
    // receive through setAllText and setSelectedText.
    TestImageBuilder() : test::BuilderFixture("TWBIMAGE", "<p>doc</p>", "sel") {}

private:
    // Ends with '/', so file names can be appended to it directly and '@' in data rows can be
    // replaced by it.
    QString pics; // a picture folder with good and bad files

    // Adds the picture folder the builder reports after its dialog has closed, so tests can see
    // whether browsing changed it.
    struct Result : BuilderFixture::Result {
        QString picFolder;
    };

    // One use as the host makes it, with the settings entry and picture folder
    // it hands this builder.
    Result open(const std::function<int(QDialog*)>& act, const QString& entry = "TARN2002",
                const QString& picFolder = QString())
    {
        // The first lambda drives the open dialog; the second sets up the builder before the
        // dialog is shown.
        const BuilderFixture::Result r = BuilderFixture::open(
            [&act](QDialog* d) {
                d->resize(500, 460); // as shown: the display has its size
                // The test's own actions run after the resize, so pictures are loaded into a
                // display that already has its final size.
                return act(d);
            },
            [&](QObject* b) {
                builderclient::setSettingsEntry(b, entry);
                // Only a null QString selects the default folder pics. Any string passed
                // explicitly, even a folder that does not exist, is handed to the builder as it
                // stands.
                builderclient::setPictureFolder(b, picFolder.isNull() ? pics : picFolder);
            });
        // The folder is read from the builder after the run, so it reflects a folder picked while
        // the dialog was open.
        return {r, builderclient::pictureFolder(drive.builder.get()).value.toString()};
    }

private slots:
    // Writes the picture files once for all cases: good pictures in PNG and JPEG, and bad ones
    // that are empty, cut short, corrupt, plain text or claim a huge size.
    void initTestCase()
    {
        pics = env.root() + "pics/";
        env.writeFile("pics/red.png", encoded(Qt::red, "PNG"));
        env.writeFile("pics/blue.jpg", encoded(Qt::blue, "JPEG"));
        // PNG bytes under a .gif name, to show that the content, not the extension, decides how
        // the picture is read.
        env.writeFile("pics/blue png.gif", encoded(Qt::blue, "PNG"));
        // A blank, '#', '%' and a non-ASCII letter, so file links must be percent-encoded and
        // decoded again to find this file.
        env.writeFile("pics/a b#%é.png", encoded(Qt::blue, "PNG"));
        env.writeFile("pics/empty.png", QByteArray());
        // Only the first 40 bytes of a valid PNG, which leaves the header incomplete.
        env.writeFile("pics/truncated.png", encoded(Qt::blue, "PNG").left(40));
        env.writeFile("pics/corrupt.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x'));
        env.writeFile("pics/text.png", "<html>not a picture</html>\n");
        env.writeFile("pics/huge.png", claimingPng(100000));
    }

    void init()
    {
        startCase();
        // Removes any picture folder saved under TARN2002 by an earlier case.
        // fileButtonCancelledOrMissing relies on this when it checks that nothing was saved.
        Settings::remove("TARN2002", keys::secFolders, keys::picFolder);
    }

    // Checks the state the dialog loads with: every named control is present, the caption and tabs
    // are right, the combos, options and check box have their defaults, Command3 is the default
    // button, and the dialog can be resized while no picture is shown.
    void opensWithItsLoadValues()
    {
        QStringList missing, tabs;
        QString caption, border, align;
        bool image = false, figure = true, map = true, toDocDefault = false, resizable = false;
        int tab = -1;
        const Result r = open([&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            for (const char* name : {"shpTop", "lblBuilderTitle", "Label1", "Text8", "Command5", "Command4", "Command14",
                                     "cmdRefresh", "Label3", "Text3", "Label13", "Image3", "Label4", "Label5", "Label10",
                                     "Label11", "Text4", "Text5", "Text6", "Text7", "Label12", "Text1", "Command9",
                                     "Command8", "Command12", "Label2", "Text2", "Command7", "Command6", "Command13",
                                     "cmdHelp", "Command10", "Command2", "Command3", "Command1"})
                if (!d->findChild<QWidget*>(name))
                    missing << name;
            auto* tabsWidget = control<QTabWidget>(d, "vsIndexTab1");
            for (int i = 0; i < tabsWidget->count(); ++i)
                tabs << tabsWidget->tabText(i);
            tab = tabsWidget->currentIndex();
            border = control<QComboBox>(d, "Combo1")->currentText();
            align = control<QComboBox>(d, "Combo2")->currentText();
            image = control<QRadioButton>(d, "Option1")->isChecked();
            figure = control<QRadioButton>(d, "Option2")->isChecked();
            map = control<QCheckBox>(d, "Check1")->isChecked();
            toDocDefault = control<QPushButton>(d, "Command3")->isDefault();
            // The dialog counts as resizable only if its minimum and maximum sizes differ and the
            // display starts empty.
            resizable = d->minimumSize() != d->maximumSize();
            resizable = resizable && shown(d).isNull();
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(missing, QStringList());
        QCOMPARE(caption, QString("Image Builder|frmImageBuilder"));
        QCOMPARE(tabs, (QStringList{"&Image", "&Advanced"}));
        QCOMPARE(tab, 0);
        QCOMPARE(border + "|" + align, QString("2|Default"));
        QVERIFY(image && !figure && !map && toDocDefault && resizable);
        // After Command3 the fixture reports code 2. With the defaults the tag is only an empty
        // SRC; the default border "2" adds no BORDER attribute.
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, QString("<IMG SRC=\"\">"));
    }

    // The rows show the border rules. The default "2" or an empty box writes no BORDER. "0" writes
    // BORDER=0 and turns the box into "None", and "None" also writes BORDER=0. Any other text,
    // such as "none" or " 2", is written exactly as typed.
    void toDocBuildsTheTag_data()
    {
        QTest::addColumn<QStringList>("edits"); // "Box=text", "Combo1=text", "ComboN=index", "Option2", "Check1"
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("borderAfter");
        QTest::newRow("link only") << QStringList{"Text2=next.htm"}
                                   << "<A HREF=\"next.htm\"><IMG SRC=\"\"></A>" << "2";
        QTest::newRow("figure") << QStringList{"Option2", "Text8=f.png"} << "<FIG SRC=\"f.png\">" << "2";
        QTest::newRow("every field") << QStringList{"Text2=h.htm", "Text8=s.gif", "Text1=l.gif", "Text3=alt",
                                                    "Combo1=None", "Text4=50%", "Text5=10", "Text6=3", "Text7=4",
                                                    "Combo2=7", "Combo3=1", "Combo4=2", "Check1"}
                                     << "<A HREF=\"h.htm\"><IMG SRC=\"s.gif\" LOWSRC=\"l.gif\" ALT=\"alt\" BORDER=0"
                                        " WIDTH=50% HEIGHT=10 HSPACE=3 VSPACE=4 ALIGN=left CLEAR=all UNITS=en ISMAP></A>"
                                     << "None";
        QTest::newRow("border 1") << QStringList{"Combo1=1"} << "<IMG SRC=\"\" BORDER=1>" << "1";
        QTest::newRow("border emptied") << QStringList{"Combo1="} << "<IMG SRC=\"\">" << "";
        // Typed "0" ends as "None" in the box after the tag is built, the same as choosing None.
        QTest::newRow("typed 0") << QStringList{"Combo1=0"} << "<IMG SRC=\"\" BORDER=0>" << "None";
        QTest::newRow("lower-case none") << QStringList{"Combo1=none"} << "<IMG SRC=\"\" BORDER=none>" << "none";
        QTest::newRow("blank and 2") << QStringList{"Combo1= 2"} << "<IMG SRC=\"\" BORDER= 2>" << " 2";
        QTest::newRow("blank width") << QStringList{"Text4=  "} << "<IMG SRC=\"\" WIDTH=  >" << "2";
        QTest::newRow("align right, units pixels") << QStringList{"Combo2=9", "Combo4=3", "Combo3=3"}
                                                   << "<IMG SRC=\"\" ALIGN=right CLEAR=right UNITS=pixels>" << "2";
        // In ALT, double quotes become &quot; while '&' and tags are kept. SRC is copied without
        // any change, even when it holds script markup.
        QTest::newRow("as typed") << QStringList{"Text3=say \"hi\" & <b>ü</b>", "Text8=<%= pic %>"}
                                  << "<IMG SRC=\"<%= pic %>\" ALT=\"say &quot;hi&quot; & <b>ü</b>\">" << "2";
    }
    void toDocBuildsTheTag()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, tag);
        QFETCH(QString, borderAfter);
        QString border;
        const Result r = open([&](QDialog* d) {
            for (const QString& e : edits) {
                // section('=', 1) keeps everything after the first '=', so values that contain '='
                // survive, and "Combo1=" gives an empty value.
                const QString name = e.section('=', 0, 0);
                const QString value = e.section('=', 1);
                const QByteArray n = name.toLatin1();
                if (name == "Option2")
                    control<QRadioButton>(d, "Option2")->click();
                else if (name == "Check1")
                    control<QCheckBox>(d, "Check1")->click();
                else if (name == "Combo1")
                    control<QComboBox>(d, "Combo1")->setEditText(value);
                else if (name.startsWith("Combo"))
                    control<QComboBox>(d, n.constData())->setCurrentIndex(value.toInt());
                else
                    type(d, n.constData(), value);
            }
            press(d, "Command3");
            // Read after Command3 so that the box shows how building the tag rewrote the border,
            // e.g. "0" to "None".
            border = control<QComboBox>(d, "Combo1")->currentText();
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, tag);
        QCOMPARE(border, borderAfter);
    }

    // Command10 sends the tag built from the fields to the preview component without closing the
    // dialog. Command2 then returns kQuick, not the tag.
    void quickAndPreview()
    {
        useComponents({"TWprevw"});
        const auto fillAll = [](QDialog* d) {
            for (const char* box : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"})
                type(d, box, "x");
            control<QRadioButton>(d, "Option2")->click();
        };
        Result r = open([&](QDialog* d) {
            fillAll(d);
            control<QComboBox>(d, "Combo1")->setEditText("0");
            press(d, "Command10");
            // The first press turns "0" into "None", and the second builds BORDER=0 from "None".
            // Both logged tags must therefore be the same.
            press(d, "Command10"); // twice: the same tag, the box showing "None"
            press(d, "Command2");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, kQuick);
        // With every box set to "x" and Option2 chosen, the tag is a FIG inside a link. Each
        // attribute is written unquoted except SRC, LOWSRC and ALT.
        const QString tag = "<A HREF=\"x\"><FIG SRC=\"x\" LOWSRC=\"x\" ALT=\"x\" BORDER=0 WIDTH=x HEIGHT=x HSPACE=x VSPACE=x></A>";
        QCOMPARE(recordedLog().filter("setAllText"), QStringList(2, "clsPreview.setAllText(" + tag + ")"));
        // The preview is opened with a path that ends in '/'.
        QVERIFY(recordedArgument("openPreview").endsWith("/"));
        // No preview component: said, and the dialog goes on.
        useComponents();
        r = open([&](QDialog* d) {
            press(d, "Command10");
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(messages(), QStringList{"Error can not open `TWprevw.DLL`"});
        QCOMPARE(r.text, QString("<IMG SRC=\"\">"));
    }

    // Editing ALT, the size and spacing boxes, any combo, either option or the check box makes
    // Command1 ask before closing. Editing the three link boxes (Text1, Text2, Text8), or nothing
    // at all, does not.
    void cancelAsksOnlyAfterAnEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("asks");
        for (const char* box : {"Text3", "Text4", "Text5", "Text6", "Text7"})
            QTest::newRow(box) << box << true;
        for (const char* box : {"Text1", "Text2", "Text8"})
            QTest::newRow(box) << box << false;
        for (const char* other : {"Combo1", "Combo2", "Combo3", "Combo4", "Option1", "Option2", "Check1"})
            QTest::newRow(other) << other << true;
        QTest::newRow("nothing") << "" << false;
    }
    void cancelAsksOnlyAfterAnEdit()
    {
        QFETCH(QString, edit);
        QFETCH(bool, asks);
        const QByteArray name = edit.toLatin1();
        bool stillOpenAfterNo = false;
        QString keptText;
        const Result r = open([&](QDialog* d) {
            // Text boxes get "5", Combo1 gets the text "7", other combos move to index 1, and
            // options and the check box are clicked.
            if (edit.startsWith("Text"))
                type(d, name.constData(), "5");
            else if (edit == "Combo1")
                control<QComboBox>(d, "Combo1")->setEditText("7");
            else if (edit.startsWith("Combo"))
                control<QComboBox>(d, name.constData())->setCurrentIndex(1);
            else if (!edit.isEmpty())
                control<QAbstractButton>(d, name.constData())->click();
            // Counting finished signals shows whether answering "no" left the dialog open or
            // closed it.
            int finishedCount = 0;
            QObject::connect(d, &QDialog::finished, d, [&] { ++finishedCount; });
            // The expected messages below show the question is put twice. The callback runs when
            // just one has been shown, and checks that the dialog has neither finished nor set a
            // result, and that the typed text is still there.
            pressConfirming(d, "Command1", asks, [&] {
                stillOpenAfterNo = finishedCount == 0 && d->result() == 0 && messages().size() == 1;
                if (edit.startsWith("Text"))
                    keptText = textOf(d, name.constData());
            });
            return int(QDialog::Rejected);
        });
        // Every row ends with code 0, whether or not the question was asked.
        QCOMPARE(r.code, 0);
        if (asks) {
            QCOMPARE(messages(), QStringList(2, "Quit Image Wizard ?"));
            QCOMPARE(messageTitles(), QStringList(2, "Are you sure ?"));
            QVERIFY(stillOpenAfterNo);
            if (edit.startsWith("Text"))
                QCOMPARE(keptText, QString("5"));
        } else {
            QCOMPARE(messages(), QStringList());
        }
    }

    void refreshShowsThePictureOrKeepsIt_data()
    {
        QTest::addColumn<QString>("src"); // "@" stands for the picture folder
        QTest::addColumn<QString>("after"); // "red", "blue", "kept" (red stays), "cleared"
        QTest::newRow("PNG") << "@red.png" << "red";
        QTest::newRow("JPEG") << "@blue.jpg" << "blue";
        QTest::newRow("PNG named .gif") << "@blue png.gif" << "blue";
        QTest::newRow("file:// prefix") << "file://@blue.jpg" << "blue";
        // The upper-case prefix is not stripped, so no such file exists and red stays.
        QTest::newRow("FILE:// kept as written") << "FILE://@blue.jpg" << "kept";
        QTest::newRow("file:// alone") << "file://" << "cleared";
        // The percent-encoded name is decoded back to "a b#%é.png" and finds the blue picture.
        QTest::newRow("as a link is written") << "@a%20b%23%25%C3%A9.png" << "blue";
        QTest::newRow("typed with blanks") << "@a b#%é.png" << "blue";
        QTest::newRow("missing") << "@gone.png" << "kept";
        QTest::newRow("empty file") << "@empty.png" << "kept";
        QTest::newRow("truncated") << "@truncated.png" << "kept";
        QTest::newRow("corrupt") << "@corrupt.png" << "kept";
        QTest::newRow("text named .png") << "@text.png" << "kept";
        QTest::newRow("header claims 100000 x 100000") << "@huge.png" << "kept";
        QTest::newRow("web address") << "http://example.org/a.png" << "kept";
        QTest::newRow("FIFO") << "@pipe.png" << "kept";
        QTest::newRow("device") << "/dev/zero" << "kept";
    }
    void refreshShowsThePictureOrKeepsIt()
    {
        QFETCH(QString, src);
        QFETCH(QString, after);
        src.replace("@", pics);
        // A FIFO would block the program until something wrote to it.
        std::optional<test::FifoTrap> fifo;
        if (src.endsWith("pipe.png"))
            fifo.emplace(src);
        QImage before, picture;
        open([&](QDialog* d) {
            // Red is loaded first, so a failed refresh can be told apart from an empty display.
            type(d, "Text8", pics + "red.png");
            press(d, "cmdRefresh");
            before = shown(d);
            type(d, "Text8", src);
            press(d, "cmdRefresh");
            picture = shown(d);
            return int(QDialog::Rejected);
        });
        QVERIFY(isRed(before));
        if (after == "red" || after == "kept")
            QVERIFY(isRed(picture));
        else if (after == "blue")
            QVERIFY(isBlue(picture));
        else
            QVERIFY(picture.isNull());
        // A bad picture must not leave a message, a busy state, or a wait on the FIFO behind it.
        QVERIFY(messages().isEmpty());
        QVERIFY(!Busy::isBusy());
        QVERIFY2(!fifo || !fifo->sprung(), "blocked on the FIFO");
    }

    // Typing a new address does not reload the picture; only cmdRefresh does that. Emptying the
    // box clears the display at once.
    void emptyingTheAddressClearsTheDisplayAtOnce()
    {
        bool clearedByEmptying = false, keptWhileTyping = false;
        open([&](QDialog* d) {
            type(d, "Text8", pics + "red.png");
            press(d, "cmdRefresh");
            type(d, "Text8", pics + "blue.jpg");
            keptWhileTyping = isRed(shown(d));
            type(d, "Text8", "");
            clearedByEmptying = shown(d).isNull();
            return int(QDialog::Rejected);
        });
        QVERIFY(keptWhileTyping);
        QVERIFY(clearedByEmptying);
    }

    // Each browse button writes a percent-encoded link into its own box. Only the SRC button also
    // shows the picture.
    void fileButtonsPutALinkAndKeepTheFolder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("SRC") << "Command5" << "Text8" << true;
        QTest::newRow("LOWSRC") << "Command9" << "Text1" << false;
        QTest::newRow("HREF") << "Command7" << "Text2" << false;
    }
    void fileButtonsPutALinkAndKeepTheFolder()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, refreshes);
        useComponents({"TWcomdlg"});
        // The chosen file has the awkward name, so the encoding of the link can be checked.
        scriptFileChoice(pics + "a b#%é.png");
        QString field;
        bool blueShown = false;
        const Result r = open([&](QDialog* d) {
            press(d, button.toLatin1().constData());
            field = textOf(d, box.toLatin1().constData());
            blueShown = isBlue(shown(d));
            press(d, "Command1");
            return int(QDialog::Rejected);
        }, "TARN2002", "/no/such/folder/");
        // The blank becomes %20, '#' becomes %23, '%' becomes %25, and é becomes its UTF-8 bytes
        // %C3%A9.
        QCOMPARE(field, pics + "a%20b%23%25%C3%A9.png");
        QCOMPARE(blueShown, refreshes);
        QCOMPARE(r.code, 0);
        // The folder of the chosen file becomes the picture folder, and it is saved under TARN2002
        // even though the dialog was then cancelled with Command1.
        QCOMPARE(r.picFolder, pics);
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, keys::picFolder), pics);
        // The recorded fileopen arguments are joined by ", ": the title, the filter list, the
        // starting folder, and the value compared last.
        const QStringList args = recordedArgument("fileopen").split(", ");
        QCOMPARE(args.at(0), QString("Picture ?"));
        QVERIFY(args.at(1).startsWith("All Picture Types|*.gif;*.bmp;"));
        QCOMPARE(args.at(2), AppPaths::homePath()); // the folder given is gone
        QCOMPARE(args.last(), QString("7172"));
        QVERIFY(messages().isEmpty());
    }

    // "Browse" to a FIFO: its link is put in and the display stays empty at once.
    void browsingToAFifoReturnsAtOnce()
    {
        // The FIFO is named with a blank, so its link must also be encoded. The display must stay
        // empty without opening the pipe.
        const test::FifoTrap fifo(pics + "chosen pipe.png");
        useComponents({"TWcomdlg"});
        scriptFileChoice(fifo.path());
        QString field;
        bool nothingShown = false;
        open([&](QDialog* d) {
            press(d, "Command5");
            field = textOf(d, "Text8");
            nothingShown = shown(d).isNull();
            return int(QDialog::Rejected);
        });
        QVERIFY2(!fifo.sprung(), "blocked on the FIFO");
        QCOMPARE(field, pics + "chosen%20pipe.png");
        QVERIFY(nothingShown);
        QVERIFY(messages().isEmpty());
    }

    // Three failure cases: the file dialog is cancelled, the component is missing, and the
    // component's call fails. In each the field and the picture folder are unchanged.
    void fileButtonCancelledOrMissing()
    {
        // Cancelled: nothing changes, the SRC row still refreshes from its field.
        useComponents({"TWcomdlg"});
        QString field;
        bool red = false;
        Result r = open([&](QDialog* d) {
            type(d, "Text8", pics + "red.png");
            press(d, "Command5");
            field = textOf(d, "Text8");
            red = isRed(shown(d));
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        // A cancelled choice leaves the typed path as it was, and the SRC button still shows the
        // picture from it.
        QCOMPARE(field, pics + "red.png");
        QVERIFY(red);
        QCOMPARE(r.picFolder, pics);
        // The folder given exists, so the file dialog starts in it.
        QCOMPARE(recordedArgument("fileopen").split(", ").at(2), pics);
        // Nothing is saved, because no file was chosen.
        QVERIFY(!Settings::contains("TARN2002", keys::secFolders, keys::picFolder));

        useComponents();
        r = open([&](QDialog* d) {
            type(d, "Text8", pics + "red.png");
            press(d, "Command5");
            red = isRed(shown(d));
            press(d, "Command7");
            return int(QDialog::Rejected);
        });
        // One message for each press, Command5 then Command7, and red is still shown from the
        // typed field.
        QCOMPARE(messages(), QStringList(2, "Can't Open 'TWcomdlg.dll'"));
        QVERIFY(red);
        QCOMPARE(r.picFolder, pics);
        QVERIFY(!Busy::isBusy());

        // A dialog component whose call fails: its error said, the field and folder kept.
        useComponents({"TWcomdlg"});
        DialogSeam::clearEvents();
        scriptFileChoice("/elsewhere/x.png");
        // Makes the next fileopen call fail with 5. The builder then shows the component's error
        // text and not its own.
        Components::call(recorder().get(), "scriptRaise", {"fileopen", 5});
        r = open([&](QDialog* d) {
            type(d, "Text2", "keep");
            press(d, "Command7");
            field = textOf(d, "Text2");
            return int(QDialog::Rejected);
        });
        QCOMPARE(messages(), QStringList{"fileopen failed as scripted"});
        QCOMPARE(field, QString("keep"));
        QCOMPARE(r.picFolder, pics);
        QVERIFY(!Busy::isBusy());
    }

    // The settings entry name is used as a file name. The picture folder is saved only when the
    // name has no path in it; empty, relative, nested and absolute names save nothing.
    void pictureFolderIsSavedOnlyUnderAPlainName_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("saved");
        QTest::newRow("plain") << "My_App-2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << "../x" << false;
        QTest::newRow("sub folder") << "a/b" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
    }
    void pictureFolderIsSavedOnlyUnderAPlainName()
    {
        QFETCH(QString, entry);
        QFETCH(bool, saved);
        useComponents({"TWcomdlg"});
        scriptFileChoice(pics + "red.png");
        // Lists every file under the test root recursively, so files written anywhere can be
        // found.
        const auto files = [this] {
            QStringList all;
            QDirIterator it(env.root(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                all << it.next();
            return all;
        };
        const QStringList before = files();
        const Result r = open([&](QDialog* d) {
            press(d, "Command9");
            press(d, "Command1");
            return int(QDialog::Rejected);
        }, entry, "/old/");
        // Flushed so that the settings file, if any, is on disk before it is checked.
        Settings::flush();
        // The builder keeps the new folder in memory whether or not it could be saved.
        QCOMPARE(r.picFolder, pics);
        const QString file = Settings::filePath(entry);
        QCOMPARE(QFileInfo::exists(file), saved);
        if (saved)
            QCOMPARE(Settings::get(entry, keys::secFolders, keys::picFolder), pics);
        // No other file written anywhere under the test's folders.
        QStringList added = files();
        for (const QString& f : before)
            added.removeAll(f);
        // When the folder is saved, exactly one new file appears, the settings file, and none
        // otherwise.
        QCOMPARE(added, saved ? QStringList{QFileInfo(file).absoluteFilePath()} : QStringList{});
    }

    // Return code 2 puts the returned text into the box exactly as given. Code 0 leaves the box as
    // it was. Any other code, 1 for the URL builder or 5 for the picker, shows the "Don't Know"
    // message. A missing library shows its own message.
    void urlAndStoredButtonsFillTheirField_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("field"); // the box's text after, "keep" when untouched
        QTest::addColumn<QStringList>("shown");
        const QString unknown = "Don't Know What to Do with Builder Return!";
        // Each pair is a button and the attribute it fills, and the attribute names the data row.
        for (const auto& [button, box] : {std::pair{"Command4", "SRC"}, {"Command8", "LOWSRC"}, {"Command6", "HREF"}}) {
            QTest::addRow("URL %s taken", box) << button << "TWBURL" << true << 2 << "got \"it\" & <b>" << QStringList{};
            QTest::addRow("URL %s cancelled", box) << button << "TWBURL" << true << 0 << "keep" << QStringList{};
            QTest::addRow("URL %s whole text", box) << button << "TWBURL" << true << 1 << "keep" << QStringList{unknown};
            QTest::addRow("URL %s missing", box) << button << "TWBURL" << false << 0 << "keep"
                                                << QStringList{"Error can not open `TWBURL.DLL`"};
        }
        for (const auto& [button, box] : {std::pair{"Command14", "SRC"}, {"Command12", "LOWSRC"}, {"Command13", "HREF"}}) {
            QTest::addRow("stored %s taken", box) << button << "TWURLMAN" << true << 2 << "got \"it\" & <b>" << QStringList{};
            QTest::addRow("stored %s cancelled", box) << button << "TWURLMAN" << true << 0 << "keep" << QStringList{};
            QTest::addRow("stored %s unknown", box) << button << "TWURLMAN" << true << 5 << "keep" << QStringList{unknown};
            QTest::addRow("stored %s missing", box) << button << "TWURLMAN" << false << 0 << "keep"
                                                   << QStringList{"Error can not open `TWURLMAN.DLL`"};
        }
    }
    void urlAndStoredButtonsFillTheirField()
    {
        QFETCH(QString, button);
        QFETCH(QString, library);
        QFETCH(bool, present);
        QFETCH(int, code);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        useComponents(present ? QStringList{library} : QStringList{});
        // Sets the component's answer: this return code, and a text with quotes, '&' and a tag, to
        // show it is not escaped.
        script(code, "got \"it\" & <b>");
        // Each button's box: SRC buttons fill Text8, LOWSRC buttons fill Text1, HREF buttons fill
        // Text2.
        const QMap<QString, const char*> boxOf = {{"Command4", "Text8"}, {"Command8", "Text1"}, {"Command6", "Text2"},
                                                  {"Command14", "Text8"}, {"Command12", "Text1"}, {"Command13", "Text2"}};
        const char* box = boxOf.value(button);
        QString after;
        bool focused = false;
        open([&](QDialog* d) {
            type(d, box, "keep");
            press(d, button.toLatin1().constData());
            after = textOf(d, box);
            // After a taken answer, focus moves to the filled box.
            focused = d->focusWidget() == control(d, box);
            return int(QDialog::Rejected);
        });
        QCOMPARE(after, field);
        QCOMPARE(messages(), shown);
        if (code == 2)
            QVERIFY(focused);
        QVERIFY(!Busy::isBusy());
        if (present) {
            const QString cls = library == "TWBURL" ? "clsBuilder" : "clsPicker";
            const QString opening = library == "TWBURL" ? "openBuilder" : "openPicker";
            // The component gets the app path, the document and the selection before it is opened.
            // After it closes, its return type is read, and the text is fetched only when the type
            // is 2.
            QStringList expected = {cls + ".setAppPath(/opt/tarnwick/)", cls + ".setAllText(<p>doc</p>)",
                                    cls + ".setSelectedText(sel)", cls + "." + opening + "()", cls + ".getReturnType()"};
            if (code == 2)
                expected << cls + ".getReturnText()";
            QCOMPARE(recordedLog(), expected);
        }
    }

    // A source taken from the picker is shown at once, without cmdRefresh.
    void storedSourceIsShownAtOnce()
    {
        useComponents({"TWURLMAN"});
        script(2, pics + "red.png");
        bool red = false;
        open([&](QDialog* d) {
            press(d, "Command14");
            red = isRed(shown(d));
            return int(QDialog::Rejected);
        });
        QVERIFY(red);
    }

    void urlBuildWithTheRealUrlBuilder()
    {
        useComponents({}, {"TWBURL"});
        QString field;
        open([&](QDialog* d) {
            // Answers the URL builder's own dialog: it types "a.gif" into its Text4 and presses
            // its Command2. The LOWSRC box then gets "/a.gif".
            DialogSeam::answerDialog([](QDialog* url) {
                url->findChild<QLineEdit*>("Text4")->setText("a.gif");
                url->findChild<QPushButton*>("Command2")->click();
                return int(QDialog::Accepted);
            });
            press(d, "Command8");
            field = textOf(d, "Text1");
            return int(QDialog::Rejected);
        });
        QCOMPARE(field, QString("/a.gif"));
    }

    void helpOpensPage260()
    {
        useComponents({"TWhelp"});
        open(pressing({"cmdHelp"}));
        // cmdHelp opens help page 260 under the app path.
        QCOMPARE(recordedLog(), QStringList{"clsHelp.openHtmlHelp(/opt/tarnwick/help/260.htm)"});
    }

    // Nothing typed in the first opening carries over: ALT is empty and the border is back to "2"
    // in the second.
    void secondOpeningStartsAfresh()
    {
        open([&](QDialog* d) {
            type(d, "Text3", "alt");
            control<QComboBox>(d, "Combo1")->setEditText("5");
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        QString alt, border;
        const Result r = open([&](QDialog* d) {
            alt = textOf(d, "Text3");
            border = control<QComboBox>(d, "Combo1")->currentText();
            return int(QDialog::Rejected);
        });
        QCOMPARE(alt + "|" + border, QString("|2"));
        QCOMPARE(r.code, 0);
        // For the cancelled second opening, the reported text is still the tag built by the first.
        QCOMPARE(r.text, QString("<IMG SRC=\"\" ALT=\"alt\" BORDER=5>"));
    }
};

TW_TEST_MAIN(TestImageBuilder)
#include "test_imagebuilder.moc"
