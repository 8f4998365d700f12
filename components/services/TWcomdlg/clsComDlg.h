#pragma once
// The common-dialog component: open, save, folder, colour, font, print and
// printer set-up dialogs behind one late-bound class. What the dialogs hand
// back lives in library-wide state, shared by every object of the class.
//
// A window argument is the owner's native window id (QWidget::winId()), 0
// for none. A flags argument takes the classic dialog flags; those without
// a meaning in Qt's dialogs are ignored. Only the filter argument of
// fileopen and filesave is written back (converted to the NUL-separated list).
//
// Unlike the other libraries this one carries its version numbers on its
// main class (and has no dllAlive there).
#include <QObject>
#include <QString>

class clsComDlg : public QObject {
    Q_OBJECT
public:
    explicit clsComDlg(QObject* parent = nullptr);

    Q_INVOKABLE bool fileopen(const QString& opentitle, QString& openfilter, const QString& openfolder,
                              qlonglong mhwnd, int pflags, int filterindex = 0);
    Q_INVOKABLE bool colour(qlonglong mhwnd, const QString& cscolor, int curcolor, int cflags);
    Q_INVOKABLE bool BrowseForFolder(qlonglong mhwnd, const QString& strtitle);
    Q_INVOKABLE bool choosefont(qlonglong hhwnd, const QString& chfname, int chfsize, bool chfbold,
                                bool chfitalic, bool chfunderline);
    Q_INVOKABLE bool PrintSetup(qlonglong hhwnd);
    Q_INVOKABLE bool DisplayPrint(qlonglong hhwnd, int ppages, int pcopys, int pbfrompage, int pbtopage,
                                  int pflags);
    Q_INVOKABLE int printFromPage() const;
    Q_INVOKABLE int printToPage() const;
    Q_INVOKABLE bool printAll() const;
    Q_INVOKABLE bool printSelection() const;
    Q_INVOKABLE int printPages() const;
    Q_INVOKABLE bool printCollate() const;
    Q_INVOKABLE bool printFile() const;
    Q_INVOKABLE int printCopies() const;
    // Where the confirmed print dialog sends the job: a printer's name, or
    // the PDF file chosen as "Print to File (PDF)" (then no printer name).
    // Both empty when the dialog had no printer to offer.
    Q_INVOKABLE QString printerName() const;
    Q_INVOKABLE QString printFileName() const;
    Q_INVOKABLE QString lastfilter() const;
    Q_INVOKABLE QString returnfolder() const;
    Q_INVOKABLE QString filepath() const;
    Q_INVOKABLE QString filename() const;
    Q_INVOKABLE QString filefolder() const;
    Q_INVOKABLE bool filesave(const QString& savetitle, const QString& savefname, QString& savefilter,
                              const QString& savefolder, qlonglong mhwnd, int pflags, int myFilterset = 0);
    Q_INVOKABLE QString dllVBVersion() const;
    Q_INVOKABLE int dllMajor() const;
    Q_INVOKABLE int dllMinor() const;
    Q_INVOKABLE int dllRevision() const;
    Q_INVOKABLE QString customcolours() const;
    Q_INVOKABLE int returncolour() const;
};

// This library's version class answers no version member.
class clsComDlgVersion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
