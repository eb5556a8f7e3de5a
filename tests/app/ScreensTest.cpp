#include "app/CRingVoiceSelectionDlg.h"
#include "app/ChannelRoleDialog.h"
#include "app/CopyrightDialog.h"
#include "app/HelpWindow.h"
#include "app/MainPanelDialog.h"
#include "app/MelodyMailTextDialog.h"
#include "app/MobileDialogSelectChanel.h"
#include "app/QtFileDialogs.h"
#include "app/SettingDialog.h"
#include "convert/mobile/MobileData.h"
#include "editors/style/CreateDrumDialog.h"
#include "editors/style/HarmonyPatternSettingDialog.h"
#include "editors/style/MelodyStructurePage.h"
#include "editors/style/PatternChoiceDialog.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "skin/CaptionFit.h"
#include "skin/SkinControl.h"
#include "skin/ThreeChoiceDialog.h"
#include "skin/TwoChoiceDialog.h"
#include "style/ChannelRoleChoice.h"
#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/SongRows.h"
#include "tests/app/PanelFixture.h"
#include "tests/editors/ScriptedOpeners.h"
#include "tests/skin/ChooserSamples.h"
#include "tests/skin/DrawnTexts.h"
#include "tests/skin/ModalSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace zep {
namespace {

// The keys of the small dialogs and of the panel that open the dialogs behind them.
constexpr QPoint kA{84, 55}, kB{233, 56}, kC{83, 105}, kD{233, 107}, kConvertD{233, 105};
constexpr QPoint kSettingKey{40, 75}, kTimerKey{280, 50};
// The edit square of the second style slot, and the Melody voice of the style definition.
constexpr QPoint kEditSquare{199, 137}, kMelodyVoice{99, 108};
// The Melody launcher of the style definition; the Algorithm and Lowest boxes of the melody page.
constexpr QPoint kMelodyPage{250, 300}, kAlgorithmBox{170, 160}, kLowestBox{100, 240};
// The Harmony and Rhythm launchers of the style definition.
constexpr QPoint kHarmonyPage{398, 300}, kRhythmPage{549, 300};
// The Volume launcher of the style definition; the Track and Item keys of the mixer.
constexpr QPoint kVolumePage{100, 410}, kMixerTrack{90, 419}, kMixerItem{215, 418};

// The skin draws a groove with a light lip round a dialog, within this many pixels of its edge.
constexpr int kSkinFrame = 7;

using test::kColours;
using test::kSizes;

// Every screen a user meets: the panel in its three modes and every dialog behind its keys, opened
// through those keys (the file dialogs too, as the desktop draws them), then the help, the Channel
// Role dialog and the choosers the editors open, made as their callers make them.
class ScreensTest : public test::PanelFixture {
protected:
    using Look = std::function<void(QWidget& screen, const std::string& name)>;

    ScreensTest() {
        AppSettings.WatermarkOn = 0;
        SelectedMidiDevice = kMidiMapperDevice;
        test::WriteBytes(platform.folder / "tune.mid", {1});
        InitStyleTable();
    }
    ~ScreensTest() override { SelectedMidiDevice = kMidiMapperDevice; }

    void VisitEveryScreen(const Look& look) {
        QtFileDialogs desktopDialogs;
        Platform withDesktopDialogs = CurrentPlatform();
        withDesktopDialogs.dialogs = &desktopDialogs;
        ScopedPlatform scope(withDesktopDialogs);

        MainPanelDialog panel;
        ASSERT_TRUE(test::ShowAndWait(panel));
        for (const char* mode : {"compose", "edit", "convert"}) {
            look(panel, std::string("main-panel-") + mode);
            if (AppMode.load() == kModeConvert) {
                bool saveOpened = false;
                Open(panel, kConvert, "open-dialog", look, [&](QDialog& open) {
                    // The save dialog follows once the file is chosen and the open dialog has closed.
                    test::WhenModalOpens([&](QWidget& save) {
                        saveOpened = true;
                        look(save, "save-dialog");
                        static_cast<QDialog&>(save).done(QDialog::Rejected);
                    });
                    auto& files = static_cast<QFileDialog&>(open);
                    auto* name = files.findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(name, nullptr);
                    name->setText(QString::fromStdString((platform.folder / "tune.mid").string()));
                    static_cast<QDialog&>(files).accept();
                });
                EXPECT_TRUE(saveOpened) << LastText();
            }
            test::ClickAt(panel, kMode);
        }
        Open(panel, kTimerKey, "timer-set", look,
             [&](QDialog& timer) { Open(timer, kA, "time-setting", look); });
        Open(panel, kSettingKey, "common-setting", look, [&](QDialog& common) {
            Open(common, kA, "holder-selection", look,
                 [&](QDialog& folders) { Open(folders, kA, "folder-dialog", look); });
            Open(common, kB, "device-selection", look);
            Open(common, kC, "display-setting", LookToggledToo(look));
            Open(common, kD, "function-setting", look, [&](QDialog& functions) {
                Open(functions, kA, "compose-mode-setting", LookToggledToo(look));
                Open(functions, kB, "random-style-setting", LookToggledToo(look),
                     [&](QDialog& random) { Open(random, kA, "tune-length-of-random-style", look); });
                Open(functions, kC, "convert-setting", LookToggledToo(look),
                     [&](QDialog& convert) { Open(convert, kConvertD, "tune-name", look); });
                Open(functions, kD, "ringtone-setting", LookToggledToo(look), [&](QDialog& ringtone) {
                    Open(ringtone, kC, "warning-size", look);
                    Open(ringtone, kD, "conversion-algorithm", LookToggledToo(look));
                });
            });
        });
        Open(panel, kStyle, "style-selection", look, [&](QDialog& selection) {
            Open(selection, kEditSquare, "style-definition", look, [&](QDialog& definition) {
                Open(definition, kMelodyVoice, "instrument", look);
                Open(definition, kMelodyPage, "melody-structure", look,
                     [&](QDialog& melody) { VisitMelodyDialogs(melody, look); });
                Open(definition, kHarmonyPage, "harmony-definition", look);
                Open(definition, kRhythmPage, "rhythm-definition", look);
                Open(definition, kVolumePage, "mixer", look, [&](QDialog& mixer) {
                    Open(mixer, kMixerTrack, "display-track", look);
                    Open(mixer, kMixerItem, "display-item", look);
                });
            });
        });

        HelpWindow help;
        ASSERT_TRUE(help.Show(ZEP_BUILD_DIR));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help.Browser()));
        look(*help.Browser(), "help");
        help.Close();

        ChannelRoleAnalyzer analyzer;
        analyzer.used[0] = analyzer.used[3] = analyzer.used[9] = 1;
        analyzer.role[0] = kRoleMelody;
        analyzer.role[3] = kRoleBass;
        analyzer.bars = 12;
        MidiF0Data song = test::NotesSong({test::NoteRow(0, 0, 72, 100, 96)}, 96);
        const SourceRange range = CurrentSourceRange;
        ChannelRoleChoice choice(analyzer, song, 96, false);
        ChannelRoleDialog roles(choice);
        LookAt(roles, "channel-role", look);
        CurrentSourceRange = range;

        int value = 7, octave = 1;
        ChoiceCheckDialog voicing;
        test::FillVoicing(voicing, test::kSizeCodes, value, octave);
        LookAt(voicing, "voicing", look);
        TwoChoiceDialog two;
        two.lists[0] = two.lists[1] = kColours;
        two.counts[0] = two.counts[1] = 4;
        two.labels[0] = "Melody Type";
        two.labels[1] = "Harmony Type";
        two.okCaption = "OK";
        LookAt(two, "two-choice", look);
        ThreeChoiceDialog three;
        for (int i = 0; i < 3; ++i) {
            three.lists[i] = kSizes;
            three.counts[i] = 3;
        }
        three.labels[0] = "Pattern Length";
        three.labels[1] = "Chord Length";
        three.labels[2] = "Progression Method";
        three.okCaption = "OK";
        LookAt(three, "three-choice", look);

        // The obligato's page opens from the Harmony Definition page, the pattern chooser from the
        // harmony and rhythm pages.
        test::ScriptedOpeners openers;
        MelodyStructurePage obligato(kPartObligato, openers);
        LookAt(obligato, "melody-structure-obligato", look);
        for (const auto& [kind, name] : {std::pair{kPartHarmonyMain, "pattern-choice-harmony"},
                                         std::pair{kPartDrumsMain, "pattern-choice-rhythm"}}) {
            PatternChoiceKind = kind;
            PatternChoiceDialog patterns;
            LookAt(patterns, name, look);
        }
        CreateDrumDialog drums;
        LookAt(drums, "create-drum", look);
        VisitGridEditors(openers, look);
        VisitConversionDialogs(look);
    }

    // The dialogs a conversion opens: the copyright of a ringtone, the family of a wave ringtone,
    // the text of a melody mail and the voices of a ringtone.
    static void VisitConversionDialogs(const Look& look) {
        SetFixedText(AppSettings.UserName, "ZEP User");
        MobileData song;
        song.title = "着信メロディ";
        CopyrightDialog copyright;
        copyright.song = &song;
        LookAt(copyright, "copyright", look);
        CRingVoiceSelectionDlg family;
        family.FamilyBox()->setCurrentIndex(4);
        LookAt(family, "ring-voice-format", look);
        MelodyMailTextDialog mail;
        mail.text = "--B:M\r\nbWVsbwAAAFEAAXRpdGwABUhlbGxvc29yYwABAHZlcnMABDA0MDBwcm90AAIAAQ==";
        LookAt(mail, "melody-mail-text", look);
        MobileData voices;
        voices.resolution = 96;
        for (int program : {73, 33, 0}) {
            MobileChanelData* voice = voices.AddChannel(voices.ChannelCount(), kMobileChannelMelody);
            voice->AppendMeta(0, kMobileProgramChange, program);
            voice->AppendNote(0, 60, 96, 100);
        }
        voices.AddChannel(voices.ChannelCount(), kMobileChannelDrum)->AppendMeta(0, kMobileProgramChange, 38);
        MobileDialogSelectChanel selection({&voices, nullptr, 0, 0, 16});
        LookAt(selection, "voice-selection", look);
    }

    // The grid editor with a pattern drawn by its mouse: Harmony(Main) with its second layer, and
    // the drums.
    static void VisitGridEditors(EditorOpeners& openers, const Look& look) {
        const StyleData saved = CurrentStyle;
        CurrentStyle.meter = 0;
        CurrentStyle.tripletFeel = 1;
        CustomPatternGrid& grid = CurrentStyle.customGrid;
        grid.variant[0] = 1;
        grid.stroke[0] = 1;
        for (int part : {kGridModeHarmonyMain, kGridModeDrums}) {
            for (int layer = 0; layer < 2; ++layer) {
                GridBlock& block = grid.blocks[GridBlockIndex(part, layer)];
                std::fill(std::begin(block.cells), std::end(block.cells), 0);
                std::fill(std::begin(block.tie), std::end(block.tie), 0);
            }
            GridMode = part;
            HarmonyPatternSettingDialog editor(openers);
            ASSERT_TRUE(test::ShowAndWait(editor));
            auto click = [&](int layer, int step, int row) {
                test::ClickAt(editor, {110 + 256 * layer + 16 * step + 7, row < 0 ? 92 : 315 - 16 * row});
            };
            for (int step = 0; step < 16; step += 2)
                click(0, step, step % 4 == 0 ? 2 : 4);
            click(0, 0, 9);
            click(0, 5, -1);
            click(0, 13, -1);
            if (part == kGridModeHarmonyMain) {
                for (int step : {0, 4, 8, 12})
                    click(1, step, 7);
                click(1, 9, -1);
            }
            look(editor, part == kGridModeHarmonyMain ? "pattern-grid" : "pattern-grid-drums");
            editor.OnOK();
        }
        CurrentStyle = saved;
    }

    // The detail dialogs behind the melody page: the note range, and the melody table and the
    // strength that follow the algorithm chooser.
    static void VisitMelodyDialogs(QDialog& melody, const Look& look) {
        Open(melody, kLowestBox, "note-range", look, [](QDialog& range) {
            auto& dialog = static_cast<SkinDialog&>(range);
            dialog.ControlAs<QSpinBox>(2112)->setValue(48);
            dialog.ControlAs<QSpinBox>(2113)->setValue(84);
        });
        const Look unseen = [](QWidget&, const std::string&) {};
        const struct {
            const char* algorithm;
            const char* behind;
            const Look& lookAtChooser;
        } followUps[] = {{"Melody Table", "melody-table", look}, {"Directional", "algo-strength", unseen}};
        for (const auto& followUp : followUps) {
            bool behindOpened = false;
            Open(melody, kAlgorithmBox, "algorithm-choice", followUp.lookAtChooser, [&](QDialog& chooser) {
                auto* algorithms = static_cast<SkinDialog&>(chooser).ControlAs<QComboBox>(2064);
                algorithms->setCurrentIndex(algorithms->findText(followUp.algorithm));
                // Opens once the chooser has closed, before the page runs again.
                test::WhenModalOpens([&](QWidget& behind) {
                    behindOpened = true;
                    look(behind, followUp.behind);
                    if (auto* skinned = qobject_cast<SkinDialog*>(&behind))
                        skinned->OnOK();
                    else
                        static_cast<QDialog&>(behind).done(QDialog::Rejected);
                });
            });
            EXPECT_TRUE(behindOpened) << followUp.behind;
        }
    }

    // Clicks the key of owner, looks at the modal dialog it opens, runs inside on it and closes it,
    // a skinned one with its OK as a user must.
    static void Open(QWidget& owner, QPoint key, const std::string& name, const Look& look,
                     const std::function<void(QDialog&)>& inside = {}) {
        bool opened = false;
        QPointer<QTimer> watch = test::WhenModalOpens([&](QWidget& top) {
            opened = true;
            auto& dialog = static_cast<QDialog&>(top);
            look(dialog, name);
            if (inside)
                inside(dialog);
            if (!dialog.isVisible())
                return;
            if (auto* skinned = qobject_cast<SkinDialog*>(&dialog))
                skinned->OnOK();
            else
                dialog.done(QDialog::Rejected);
        });
        test::ClickAt(owner, key);
        if (watch)
            watch->stop();
        EXPECT_TRUE(opened) << name;
    }
    static void LookAt(QWidget& screen, const std::string& name, const Look& look) {
        ASSERT_TRUE(test::ShowAndWait(screen));
        look(screen, name);
        screen.close();
    }
    // A settings dialog is looked at again with every key switched on, as its lit keys show.
    static Look LookToggledToo(const Look& look) {
        return [look](QWidget& screen, const std::string& name) {
            look(screen, name);
            auto& dialog = static_cast<SettingDialog&>(screen);
            std::vector<int> was;
            for (int i = 1; i < dialog.ButtonCount(); ++i) {
                was.push_back(dialog.Toggled(i));
                dialog.SetToggled(i, 1);
            }
            dialog.Repaint();
            look(screen, name + "-on");
            for (int i = 1; i < dialog.ButtonCount(); ++i)
                dialog.SetToggled(i, was[static_cast<size_t>(i - 1)]);
            dialog.Repaint();
        };
    }
};

TEST_F(ScreensTest, EveryKeyCaptionFitsItsKeyInTheFontItIsDrawnIn) {
    int keys = 0;
    VisitEveryScreen([&](QWidget& screen, const std::string& name) {
        const auto* dialog = qobject_cast<SkinDialog*>(&screen);
        if (!dialog)
            return;
        const std::vector<test::DrawnText> texts = test::PaintTextsApart(screen).texts;
        for (int i = 0; i < dialog->ButtonCount(); ++i) {
            const SkinButton& key = dialog->Button(i);
            const QString caption = QString::fromUtf8(key.caption);
            if (caption.isEmpty())
                continue;
            ++keys;
            int drawn = 0;
            const QRect area(QPoint(key.left, key.top), QPoint(key.right, key.bottom));
            for (const test::DrawnText& text : texts) {
                // Centred on its key, a caption is the key's whatever it overflows.
                if (text.text != caption || !area.contains(text.advance.center().toPoint()))
                    continue;
                ++drawn;
                const qreal width = QFontMetricsF(text.font).horizontalAdvance(text.text);
                EXPECT_GE(text.advance.left(), key.left) << name << ": " << key.caption;
                EXPECT_LE(text.advance.left() + width, key.right) << name << ": " << key.caption;
                EXPECT_GE(text.font.pixelSize(), kSmallestCaptionPixels) << name << ": " << key.caption;
            }
            EXPECT_GT(drawn, 0) << name << ": " << key.caption << " is not drawn whole";
        }
    });
    EXPECT_GT(keys, 60);
}

// The skinned dialogs' controls stay clear of the frame their background draws round its edge.
TEST_F(ScreensTest, EveryControlLiesInsideItsDialog) {
    int controls = 0;
    VisitEveryScreen([&](QWidget& screen, const std::string& name) {
        const bool skinned = qobject_cast<SkinDialog*>(&screen) != nullptr;
        const int frame = skinned ? kSkinFrame : 0;
        const QRect inside = screen.rect().adjusted(frame, frame, -frame, -frame);
        for (const QWidget* control : screen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A placeholder carries the skin itself, the background and frame among it.
            if (control->isWindow() || !control->isVisibleTo(&screen) ||
                qobject_cast<const SkinControl*>(control))
                continue;
            ++controls;
            EXPECT_TRUE(inside.contains(control->geometry()))
                << name << ": " << control->metaObject()->className() << " "
                << control->objectName().toStdString() << " at " << control->x() << "," << control->y() << " "
                << control->width() << "x" << control->height() << " in " << screen.width() << "x"
                << screen.height();
        }
    });
    EXPECT_GT(controls, 100);
}

TEST_F(ScreensTest, EveryTextOfTheSkinStandsOutFromTheArtBehindIt) {
    VisitEveryScreen([&](QWidget& screen, const std::string& name) {
        if (!qobject_cast<SkinDialog*>(&screen))
            return;
        // A text cursor would count as art under the text it stands in.
        if (QWidget* focus = screen.focusWidget())
            focus->clearFocus();
        const test::TextsAndArt painted = test::PaintTextsApart(screen);
        for (const test::DrawnText& text : test::LastPasses(painted.texts)) {
            const QRect under = text.ink.toAlignedRect().intersected(painted.art.rect());
            EXPECT_EQ(under, text.ink.toAlignedRect())
                << name << ": \"" << text.text.toStdString() << "\" is cut";
            int faint = 0;
            for (int y = under.top(); y <= under.bottom(); ++y)
                for (int x = under.left(); x <= under.right(); ++x)
                    faint += test::ContrastRatio(text.colour, painted.art.pixelColor(x, y)) < 4.5 ? 1 : 0;
            // A stray pixel of an edge may pass under a text; a plate it straddles may not.
            EXPECT_LE(faint, under.width() * under.height() / 20)
                << name << ": \"" << text.text.toStdString() << "\" in " << text.colour.name().toStdString();
        }
    });
}

TEST_F(ScreensTest, TheDesktopsFileDialogsKeepTheDesktopsLook) {
    int fileDialogs = 0;
    VisitEveryScreen([&](QWidget& screen, const std::string& name) {
        if (!qobject_cast<QFileDialog*>(&screen))
            return;
        ++fileDialogs;
        const QColor desktopText = QApplication::palette().color(QPalette::WindowText);
        for (const QLabel* label : screen.findChildren<QLabel*>())
            EXPECT_EQ(label->palette().color(QPalette::WindowText), desktopText)
                << name << ": " << label->text().toStdString();
    });
    EXPECT_EQ(fileDialogs, 3);
}

// Run on an X server by the build's Xvfb test, for a reviewer to look at; the panel's own test
// keeps the shots of the panel. The names differ from those the dialogs' own tests keep.
TEST_F(ScreensTest, KeepsAScreenshotOfEveryScreen) {
    const QString platformName = QGuiApplication::platformName();
    const std::string suffix = platformName == "xcb" ? "" : "-" + platformName.toStdString();
    VisitEveryScreen([&](QWidget& screen, const std::string& name) {
        if (qobject_cast<MainPanelDialog*>(&screen))
            return;
        QCoreApplication::processEvents();
        const std::string file = "screen-" + name + suffix + ".png";
        EXPECT_TRUE(std::filesystem::exists(test::SaveArtifact(screen, file))) << name;
    });
}

// The help pages as the program shows them, beside it.
std::vector<std::pair<std::string, QString>> HelpPages() {
    std::vector<std::pair<std::string, QString>> pages;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZEP_BUILD_DIR) / "help")) {
        QFile file(QString::fromStdString(entry.path().string()));
        if (file.open(QIODevice::ReadOnly))
            pages.emplace_back(entry.path().filename().string(), QString::fromUtf8(file.readAll()));
    }
    return pages;
}

TEST_F(ScreensTest, EveryDialogHasItsSectionInTheHelpAndNoPageSaysWhatIsNotIn) {
    std::set<QString> sections;
    const std::vector<std::pair<std::string, QString>> pages = HelpPages();
    ASSERT_GE(pages.size(), 6u);
    for (const auto& [name, page] : pages) {
        QTextDocument document;
        document.setHtml(page);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (block.blockFormat().headingLevel() >= 2)
                sections.insert(block.text().trimmed());
        EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("not in"), Qt::CaseInsensitive)) << name;
    }
    std::set<std::string> missing;
    auto need = [&](const QString& title, const std::string& name) {
        if (!title.isEmpty() && !sections.count(title))
            missing.insert(name + ": \"" + title.toStdString() + "\"");
    };
    VisitEveryScreen([&](QWidget& screen, const std::string& name) {
        if (qobject_cast<QFileDialog*>(&screen) || qobject_cast<QTextBrowser*>(&screen))
            return;
        need(qobject_cast<MainPanelDialog*>(&screen) ? QStringLiteral("The panel") : screen.windowTitle(),
             name);
    });
    // The song editor's dialogs, which open on a song of Edit mode.
    for (const char* title : {"Chord Input", "Chord Edit", "Edit Melody", "Edit Chord", "Adjustment"})
        need(QString::fromUtf8(title), "edit mode");
    std::string list;
    for (const std::string& entry : missing)
        list += entry + "\n";
    EXPECT_TRUE(missing.empty()) << list;
}

} // namespace
} // namespace zep
