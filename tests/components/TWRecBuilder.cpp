// A recording stand-in for builders and for the services builders call.
//
// Every class of the library records each contract or service member called
// on it, in order, into one library-wide log, and answers what the test
// scripted. The log and the scripts are shared by all objects of the library
// and kept while it is loaded, so a test creates its own object of the same
// ProgID after the code under test has released its object, and reads the
// log there. Link the library into a component folder under the name the code
// under test creates (tests/support/ComponentFolder.h): a link shares this
// one log, a copy has a log of its own.
//
// Classes: clsBuilder (the builder contract and the link and image builders'
// extra members), clsChooser (the anchor chooser), clsPicker (the colour
// picker and the stored-URL manager, which share the class name), clsPreview,
// clsHelp, clsComDlg (services), clsPlain (a small real builder on the shared
// builder base, for testing the base itself), clsDLLVersion.
#include "components/common/BuilderBase.h"
#include "components/common/BuilderCalls.h"
#include "components/common/BuilderDialog.h"
#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"
#include "components/common/MultiLineEdit.h"

#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
struct Recording {
    QStringList calls;     // member names as declared here
    QStringList arguments; // per call: its arguments as text, joined by ", "
    QStringList log;       // per call: "class.member(arguments)"
    // Scripts
    int returnType = 0;
    bool textScripted = false;
    QString returnText;
    bool colourScripted = false;
    int returnColour = 0;
    bool picFolderScripted = false;
    QString picFolder;
    QString filePath; // fileopen answers True with it when not empty
    QMap<QString, int> raise; // lower-case member -> error number
};
Recording g_rec;

// Services' own results, apart from the builder contract's.
int g_pickerType = 0;
QString g_pickerText;
int g_myColour = 0;
int g_chosenColour = 0;
QString g_givenPicFolder;
QString g_fileChosen;
} // namespace

// The test's side, on every class of the library.
class Recorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QStringList calls() const { return g_rec.calls; }
    Q_INVOKABLE QStringList callArguments() const { return g_rec.arguments; }
    Q_INVOKABLE QStringList callLog() const { return g_rec.log; }
    // The argument text of the last call of `member` (letter case ignored), "" if none.
    Q_INVOKABLE QString lastArgument(const QString& member) const
    {
        for (qsizetype i = g_rec.calls.size() - 1; i >= 0; --i)
            if (g_rec.calls.at(i).compare(member, Qt::CaseInsensitive) == 0)
                return g_rec.arguments.at(i);
        return QString();
    }
    // Clears the log and every script, and the library's builder state.
    Q_INVOKABLE void resetRecording()
    {
        g_rec = Recording();
        g_pickerType = g_myColour = g_chosenColour = 0;
        g_pickerText.clear();
        g_givenPicFolder.clear();
        g_fileChosen.clear();
        tw::builderState() = tw::BuilderState();
    }
    // What the next openBuilder / openAnchor / openPicker leaves as result code (and text).
    Q_INVOKABLE void scriptReturn(int code, const QString& text)
    {
        g_rec.returnType = code;
        g_rec.textScripted = true;
        g_rec.returnText = text;
    }
    Q_INVOKABLE void scriptReturnType(int code) { g_rec.returnType = code; }
    // The colour a picker hands back after code 3.
    Q_INVOKABLE void scriptReturnColour(int colour)
    {
        g_rec.colourScripted = true;
        g_rec.returnColour = colour;
    }
    // The picture folder getPICFolder answers (else the one given to setPICFolder).
    Q_INVOKABLE void scriptPICFolder(const QString& folder)
    {
        g_rec.picFolderScripted = true;
        g_rec.picFolder = folder;
    }
    // The file the open-file dialog "chooses"; empty means Cancel.
    Q_INVOKABLE void scriptFileChoice(const QString& filePath) { g_rec.filePath = filePath; }
    // `member` fails its call with `number` (0 removes the script).
    Q_INVOKABLE void scriptRaise(const QString& member, int number)
    {
        if (number)
            g_rec.raise.insert(member.toLower(), number);
        else
            g_rec.raise.remove(member.toLower());
    }
    Q_INVOKABLE QString libraryFolder() const { return tw::ComponentLibraryBase::libraryFolder(); }

protected:
    // Records one call; false when the call is scripted to fail (the error is raised).
    bool record(const char* member, const QStringList& args = {})
    {
        const QString name = QString::fromLatin1(member);
        const QString joined = args.join(QStringLiteral(", "));
        g_rec.calls.append(name);
        g_rec.arguments.append(joined);
        g_rec.log.append(QStringLiteral("%1.%2(%3)").arg(QString::fromLatin1(metaObject()->className()), name, joined));
        const int number = g_rec.raise.value(name.toLower());
        if (number) {
            tw::raiseCallError(this, number, QStringLiteral("%1 failed as scripted").arg(name));
            return false;
        }
        return true;
    }
    // The scripted close of a builder's dialog.
    void closeAsScripted()
    {
        tw::BuilderState& state = tw::builderState();
        state.returnType = g_rec.returnType;
        if (g_rec.textScripted)
            state.returnText = g_rec.returnText;
    }
};

// The members every document builder and the anchor chooser share: the
// program folder, the document's text and selection in, a result out.
class TextRecorder : public Recorder {
    Q_OBJECT
public:
    Q_INVOKABLE void setAppPath(const QString& funcSeTPath)
    {
        if (record("setAppPath", {funcSeTPath}))
            tw::builderState().appPath = funcSeTPath;
    }
    Q_INVOKABLE void setAllText(const QString& funcAllText)
    {
        if (record("setAllText", {funcAllText}))
            tw::builderState().allText = funcAllText;
    }
    Q_INVOKABLE void setSelectedText(const QString& funcSelText)
    {
        if (record("setSelectedText", {funcSelText}))
            tw::builderState().selectedText = funcSelText;
    }
    Q_INVOKABLE int getReturnType()
    {
        record("getReturnType");
        return tw::builderState().returnType;
    }
    Q_INVOKABLE QString getReturnText()
    {
        record("getReturnText");
        return tw::builderState().returnText;
    }
};

class clsBuilder : public TextRecorder {
    Q_OBJECT
public:
    Q_INVOKABLE void openBuilder()
    {
        if (record("openBuilder"))
            closeAsScripted();
    }
    // The link builder's extras.
    Q_INVOKABLE void setcurfilepath(const QString& path) { record("setcurfilepath", {path}); }
    Q_INVOKABLE void setmyFILETYPES(const QString& types) { record("setmyFILETYPES", {types}); }
    // The image builder's extras.
    Q_INVOKABLE void setstrREGENTRY(const QString& entry) { record("setstrREGENTRY", {entry}); }
    Q_INVOKABLE void setPICFolder(const QString& folder)
    {
        if (record("setPICFolder", {folder}))
            g_givenPicFolder = folder;
    }
    Q_INVOKABLE QString getPICFolder()
    {
        record("getPICFolder");
        return g_rec.picFolderScripted ? g_rec.picFolder : g_givenPicFolder;
    }
};

class clsChooser : public TextRecorder {
    Q_OBJECT
public:
    Q_INVOKABLE void openAnchor(const QString& strAll)
    {
        if (!record("openAnchor", {strAll}))
            return;
        tw::builderState().allText = strAll;
        closeAsScripted();
    }
};

class clsPicker : public Recorder {
    Q_OBJECT
public:
    Q_INVOKABLE void setAppPath(const QString& funcSeTPath) { record("setAppPath", {funcSeTPath}); }
    // The stored-URL manager's texts and its picked URL.
    Q_INVOKABLE void setAllText(const QString& funcAllText) { record("setAllText", {funcAllText}); }
    Q_INVOKABLE void setSelectedText(const QString& funcSelText) { record("setSelectedText", {funcSelText}); }
    Q_INVOKABLE QString getReturnText()
    {
        record("getReturnText");
        return g_pickerText;
    }
    Q_INVOKABLE void setMyColour(int lngsetMyColour)
    {
        if (record("setMyColour", {QString::number(lngsetMyColour)}))
            g_myColour = lngsetMyColour;
    }
    Q_INVOKABLE void openPicker()
    {
        if (!record("openPicker"))
            return;
        g_pickerType = g_rec.returnType;
        if (g_rec.textScripted)
            g_pickerText = g_rec.returnText;
        g_chosenColour = g_rec.colourScripted ? g_rec.returnColour : g_myColour;
    }
    Q_INVOKABLE int getReturnType()
    {
        record("getReturnType");
        return g_pickerType;
    }
    Q_INVOKABLE int getReturnColour()
    {
        record("getReturnColour");
        return g_pickerType == 3 ? g_chosenColour : g_myColour;
    }
};

class clsPreview : public Recorder {
    Q_OBJECT
public:
    Q_INVOKABLE void setAllText(const QString& funcAllText) { record("setAllText", {funcAllText}); }
    Q_INVOKABLE void openPreview(const QString& strPassFolder) { record("openPreview", {strPassFolder}); }
};

class clsHelp : public Recorder {
    Q_OBJECT
public:
    Q_INVOKABLE void openHtmlHelp(QString& strHelpPage) { record("openHtmlHelp", {strHelpPage}); }
    Q_INVOKABLE void openHtmlHelp(QString& strHelpPage, bool modal)
    {
        record("openHtmlHelp", {strHelpPage, modal ? QStringLiteral("True") : QStringLiteral("False")});
    }
};

class clsComDlg : public Recorder {
    Q_OBJECT
public:
    Q_INVOKABLE bool fileopen(const QString& opentitle, const QString& openfilter, const QString& openfolder,
                              qlonglong mhwnd, int pflags)
    {
        if (!record("fileopen", {opentitle, openfilter, openfolder, QString::number(mhwnd), QString::number(pflags)}))
            return false;
        if (g_rec.filePath.isEmpty())
            return false;
        g_fileChosen = g_rec.filePath;
        return true;
    }
    Q_INVOKABLE QString filepath()
    {
        record("filepath");
        return g_fileChosen;
    }
    Q_INVOKABLE QString filefolder()
    {
        record("filefolder");
        return g_fileChosen.left(g_fileChosen.lastIndexOf(QLatin1Char('/')) + 1);
    }
};

// A small real builder on the shared base: its box starts with the document
// text, "&OK" hands the box's text back with ReturnInsert, and the other
// buttons reach the nested-call helpers.
class frmPlain : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmPlain() : BuilderDialog(QStringLiteral("frmPlain"), QStringLiteral("Plain Builder"), 100)
    {
        const tw::BuilderState& state = tw::builderState();
        auto* layout = new QVBoxLayout(body());
        auto* inputs = new QLabel(state.appPath + QLatin1Char('|') + state.selectedText, body());
        inputs->setObjectName(QStringLiteral("lblInputs"));
        layout->addWidget(inputs);
        m_text = new tw::MultiLineEdit(body());
        m_text->setObjectName(QStringLiteral("txtText"));
        m_text->setText(state.allText);
        layout->addWidget(m_text);
        trackChanges(m_text);

        addHelpButton(QStringLiteral("cmdHelp"));
        QPushButton* url = addLeftButton(QStringLiteral("cmdUrl"), QStringLiteral("&URL"));
        QPushButton* anchor = addLeftButton(QStringLiteral("cmdAnchor"), QStringLiteral("&Anchor"));
        QPushButton* file = addLeftButton(QStringLiteral("cmdFile"), QStringLiteral("&File"));
        QPushButton* colour = addLeftButton(QStringLiteral("cmdColour"), QStringLiteral("C&olour"));
        QPushButton* preview = addLeftButton(QStringLiteral("cmdPreview"), QStringLiteral("&Preview"));
        QPushButton* ok = addRightButton(QStringLiteral("Command1"), QStringLiteral("&OK"));
        addConfirmingCancelButton(QStringLiteral("Command2"), QStringLiteral("Quit Plain Builder ?"));

        connect(url, &QPushButton::clicked, this, [this] {
            const tw::BuilderState& s = tw::builderState();
            if (auto text = tw::builder::runBuilder(QStringLiteral("TWBURL.clsBuilder"), QStringLiteral("TWBURL.DLL"),
                                                    s.appPath, s.allText, s.selectedText, this))
                m_text->setText(*text);
        });
        connect(anchor, &QPushButton::clicked, this, [this] {
            if (auto text = tw::builder::chooseAnchor(tw::builderState().appPath, m_text->text(), this))
                m_text->setText(*text);
        });
        connect(file, &QPushButton::clicked, this, [this] {
            if (auto choice = tw::builder::chooseFile(QStringLiteral("File ?"), QStringLiteral("All Files (*.*)|*.*"),
                                                      tw::builderState().appPath, this))
                m_text->setText(choice->filePath + QLatin1Char('|') + choice->fileFolder);
        });
        connect(colour, &QPushButton::clicked, this, [this] {
            if (auto chosen = tw::builder::pickColour(tw::builderState().appPath, 0x00FF00, this))
                m_text->setText(QString::number(*chosen));
        });
        connect(preview, &QPushButton::clicked, this, [this] {
            tw::builder::showPreview(m_text->text(), tw::ComponentLibraryBase::libraryFolder(), this);
        });
        connect(ok, &QPushButton::clicked, this, [this] { finish(tw::ReturnInsert, m_text->text()); });
    }

private:
    tw::MultiLineEdit* m_text = nullptr;
};

class clsPlain : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmPlain>(); }
};

class TWRecBuilderLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWRecBuilder_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWRecBuilderLibrary()
    {
        addClass(QStringLiteral("clsBuilder"), [] { return new clsBuilder; });
        addClass(QStringLiteral("clsChooser"), [] { return new clsChooser; });
        addClass(QStringLiteral("clsPicker"), [] { return new clsPicker; });
        addClass(QStringLiteral("clsPreview"), [] { return new clsPreview; });
        addClass(QStringLiteral("clsHelp"), [] { return new clsHelp; });
        addClass(QStringLiteral("clsComDlg"), [] { return new clsComDlg; });
        addClass(QStringLiteral("clsPlain"), [] { return new clsPlain; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWRecBuilder.moc"
