// The palette's sections from the installed applications' descriptor files,
// read against the test host's service, and the list model the views read
// them through.
#include "PaletteFixture.h"

#include "filters/FilterListModel.h"
#include "filters/FiltersConfigReader.h"
#include "rpc/Kestrel2PhotoshopClient.h"
#include "settings/KestrelSettings.h"
#include "wrappers/wxStandardPaths.h"

#include <testhost/PaletteHostServer.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using orv::vel3::rpc::HostClientOptions;
using orv::vel3::rpc::Kestrel2PhotoshopClient;
using palettetest::descriptor;

namespace {

// Writes descriptor files into a temporary installation, lets FiltersConfigReader turn them into
// sections while a test host answers its calls, and checks the lists that result. A test sets the
// host's replies and writes its files first and then calls read, which leaves the ordinary
// sections in one list and the meta-presets in another. Both lists hold plain pointers that the
// fixture frees, so a test that reads repeatedly empties them in between. The tests at the end put
// FilterListModel over the shipped descriptors' sections and read them by role.
class DescriptorFiles : public ::testing::Test {
protected:
    // read splits the sections between the two lists, so both have to be freed; each section
    // stands in just one of them.
    ~DescriptorFiles() override
    {
        deleteSections(sections);
        deleteSections(metaPresets);
    }

    // Reads what the tree holds, as the palette's start-up does. The
    // built-in meta-preset section, which joins every list but a Photoshop
    // Elements host's, is kept apart.
    void read()
    {
        // A new client for each read takes up the host's port and secret as they are at that
        // moment. It is given the same list that the reader fills.
        Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), sections,
                                       HostClientOptions{host.hostSecret()});
        FiltersConfigReader(client, sections).read(wrappers::wxStandardPathsBase::Get().GetApplicationBaseDir(), "en_us");
        // The partition has to be stable, because the tests check the order the reader gave the
        // sections. Ordinary sections move to the front, and meta points at the first meta-preset,
        // or at the end when there is none.
        const auto meta = std::stable_partition(sections.begin(), sections.end(),
                                                [](const FilterDescriptionList* s) { return !s->isMetaPreset; });
        // The pointers are copied before they are erased, since erasing them from the list does
        // not free what they point to.
        metaPresets.insert(metaPresets.end(), meta, sections.end());
        sections.erase(meta, sections.end());
    }

    // The sections' captions in their order.
    std::vector<std::string> captions() const
    {
        std::vector<std::string> found;
        for (const auto* section : sections)
            found.push_back(section->caption.toStdString());
        return found;
    }

    // Gives the first section with this caption, although several may share it, and null when
    // there is none, so a test has to check the result before using it.
    const FilterDescriptionList* section(const std::string& caption) const
    {
        for (const auto* found : sections) {
            if (found->caption.toStdString() == caption)
                return found;
        }
        return nullptr;
    }

    // The tree is built inside the root, which therefore has to be declared before it and is
    // destroyed after it.
    testsupport::TestRoot root;
    palettetest::InstallTree tree{root};
    testhost::PaletteHostServer host;
    FilterSections sections;
    FilterSections metaPresets;
};

// An empty position leaves the element out altogether, which is how a test gets a section without
// a key of its own.
std::string sectionXml(const std::string& caption, const std::string& position, const std::string& filters)
{
    return "<caption>" + caption + "</caption>" +
           (position.empty() ? "" : "<sectionPosition>" + position + "</sectionPosition>") + "<tab>" + filters +
           "</tab>";
}

// The fixed id lets a test pass an empty body and still get a filter that makes a section.
std::string filter(const std::string& body)
{
    return "<filter><psid>1</psid>" + body + "</filter>";
}

TEST_F(DescriptorFiles, OnlyFilesForThisMachineAndHostEditionCount)
{
    struct Case {
        std::string file;
        std::string head;
        bool elements;
        bool used;
    };
    const std::string bothEditions = "<arch><w64>yes</w64></arch><host><ps>1</ps><pse>0</pse></host>";
    // An empty head is refused in no-arch/a.config but accepted in Tamber2.config, so that file
    // name is an exception. The answers yes, Yes, OK, y and 1 all count as consent. The editions
    // file is listed twice with the same head: it is used under the full Photoshop and refused
    // under Elements, because its pse is 0.
    const Case cases[] = {
        {"no-arch/a.config", "", false, false},
        {"Tamber2.config", "", false, true},
        {"arch-yes/a.config", "<arch><w64>Yes</w64></arch>", false, true},
        {"arch-other/a.config", "<arch><w32>yes</w32></arch>", false, false},
        {"arch-no/a.config", "<arch><w64>no</w64></arch>", false, false},
        {"editions/a.config", bothEditions, false, true},
        {"editions/a.config", bothEditions, true, false},
        {"host-ok/a.config", "<arch><w64>OK</w64></arch><host><ps>y</ps></host>", false, true},
    };
    for (const Case& c : cases) {
        // Without this the descriptor of the case before would be read again, and its sections
        // would be counted with the new ones.
        fs::remove_all(tree.productFolder());
        deleteSections(sections);
        deleteSections(metaPresets);
        tree.writeDescriptor(c.file, descriptor(sectionXml("S", "", filter("")), c.head));
        orv::vel3::rpc::BooleanMessage elements;
        elements.set_value(c.elements);
        // Set for each case, also when false, so that no case depends on the reply left by the one
        // before it.
        host.setReply("IsHostElements", elements);
        read();
        EXPECT_EQ(sections.size(), c.used ? 1u : 0u) << c.file << " elements " << c.elements;
        // Meta-presets need the full Photoshop.
        EXPECT_EQ(metaPresets.size(), c.elements ? 0u : 1u) << c.file << " elements " << c.elements;
    }
}

// Asked for by itself, the meta-preset section joins the list whatever the
// host's edition, in its place by its key.
TEST_F(DescriptorFiles, TheMetaPresetsAskedForJoinEvenAnElementsHostsList)
{
    tree.writeDescriptor("z/z.config", descriptor(sectionXml("Z", "z", filter(""))));
    orv::vel3::rpc::BooleanMessage elements;
    elements.set_value(true);
    host.setReply("IsHostElements", elements);
    read();
    // An ordinary read for an Elements host has left the meta-presets out, so the section that
    // appears below comes from readMetaPresets alone.
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_TRUE(metaPresets.empty());
    Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), sections, HostClientOptions{host.hostSecret()});
    // Works on the list that already holds Z, and has to insert its section there without
    // disturbing it.
    FiltersConfigReader(client, sections).readMetaPresets("en_us");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->caption, QStringLiteral("Z"));
    EXPECT_TRUE(sections[1]->isMetaPreset);
    EXPECT_EQ(sections[1]->filters.size(), 16u);
}

TEST_F(DescriptorFiles, SectionsComeInTheOrderOfTheirKeys)
{
    tree.writeDescriptor("one/b.config", descriptor(sectionXml("B", "b", filter(""))));
    tree.writeDescriptor("two/none.config", descriptor(sectionXml("None", "", filter(""))));
    // The filter marked separate leaves its section and becomes one of its own, so four files make
    // five sections. The new section keeps the caption A but takes its icon and description from
    // the filter.
    tree.writeDescriptor("three/a.config",
                         descriptor(sectionXml("A", "a",
                                            filter("<name>Plain</name>") +
                                                filter("<name>Own</name><separate>1</separate><icon>Own</icon>"
                                                       "<description>own.description</description>"))));
    tree.writeDescriptor("four/b2.config", descriptor(sectionXml("B2", "b", filter(""))));
    read();
    std::vector<std::string> found = captions();
    // The file system's order decides between equal keys; the rest is fixed.
    ASSERT_EQ(found.size(), 5u);
    // B and B2 share the key b and may come in either order, so just the two ends of the list are
    // compared.
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + 2), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(found.back(), "None");
    EXPECT_EQ(sections[0]->sectionPosition, QStringLiteral("a"));
    // The separated section's key is the parent's with an a added: "aa" sorts after "a" and before
    // "b", which keeps it right behind its parent.
    EXPECT_EQ(sections[1]->sectionPosition, QStringLiteral("aa"));
    EXPECT_EQ(sections[1]->filters.size(), 1u);
    EXPECT_EQ(sections[1]->filters[0]->name, QStringLiteral("Own"));
    EXPECT_EQ(sections[1]->description, QStringLiteral("own.description"));
    EXPECT_EQ(sections[1]->icon, QStringLiteral("Own"));
    EXPECT_EQ(sections[0]->filters.size(), 1u);
    // A section without a position gets the key zzz, which puts it behind the others here.
    EXPECT_EQ(sections[4]->sectionPosition, QStringLiteral("zzz"));
}

TEST_F(DescriptorFiles, TabsAndFilterFieldsAreReadAsTheDescriptionSays)
{
    // The host has to know both names before read asks for them. This id is above 2^31, so it
    // would show if the value were handled as signed on its way.
    host.setTypeId("byName", 0x89ABCDEFu);
    host.setTypeId("companion", 77);
    fs::create_directories(tree.productFolder() / "app");
    // An empty file is enough: the filter that names present.exe is kept because a link of that
    // name exists, while the one that names absent.exe is dropped.
    testsupport::writeBytes(tree.productFolder() / "app" / "present.exe.lnk", "");
    // The numbers at the line ends are the places the filters get in the result. Eleven are
    // written and seven are kept: those with absent.exe, with a psname, for Elements hosts alone,
    // and after the second tabcaption are left out. The column x is there to show that a value
    // that is no number leaves the 1 before it in force.
    const std::string filters =
        "<tabcaption>First</tabcaption><descName>Filters</descName><filepath>f</filepath>"
        "<columns>1</columns><columns>x</columns>" +
        filter("<name>four</name><psid4c>ABCD</psid4c>") +                                          // 0
        "<filter><id>byName</id><psid4c>ABC</psid4c><completer>companion</completer></filter>" +     // 1
        filter("<name>auto</name><automation>1</automation><layer>nl</layer>") +                   // 2
        filter("<name>brush</name><kestrelBrush>1</kestrelBrush><layer>CurrentLayer</layer>") +     // 3
        filter("<param name=\"R\"><string>5</string></param><param name=\"G\"/><psparam>p</psparam>"
               "<action>32TO16</action><dialog>0</dialog>") +                                        // 4
        filter("<winfilename>present.exe</winfilename>") +                                           // 5
        filter("<winfilename>absent.exe</winfilename>") + filter("<psname>plug-in</psname>") +
        filter("<worksinhost><pse>yes</pse></worksinhost>") +
        filter("<name>host</name><worksinhost><ps>yes</ps></worksinhost><appicationId>3</appicationId>") + // 6
        "<tabcaption>Second</tabcaption>" + filter("<name>after the second caption</name>");
    // Three more tabs follow the full one, with too many columns, a negative number and nothing at
    // all, and filtertabs is negative too.
    tree.writeDescriptor("app/app.config",
                         descriptor("<caption>Fields</caption><filtertabs>-2</filtertabs><tab>" + filters +
                                    "</tab><tab><columns>5</columns></tab><tab><columns>-1</columns></tab><tab/>"));
    read();
    const FilterDescriptionList* fields = section("Fields");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->filters.size(), 7u);
    const auto& f = fields->filters;
    // The four characters are packed with the first in the highest byte: A, B, C and D are 0x41 to
    // 0x44. This id takes the place of the 1 that the helper wrote.
    EXPECT_EQ(f[0]->filterEventID, 0x41424344u);
    // ABC is one character short of such a code, so the id is the one the host gives for the name.
    EXPECT_EQ(f[1]->filterEventID, 0x89ABCDEFu);
    EXPECT_EQ(f[1]->completerEventID, 77u);
    // The layer text nl reads as 1 and CurrentLayer as 0. Automation switches off both
    // handleFilter and clearDescriptor.
    EXPECT_EQ(f[2]->layerMode, 1u);
    EXPECT_FALSE(f[2]->handleFilter);
    EXPECT_FALSE(f[2]->clearDescriptor);
    EXPECT_EQ(f[3]->layerMode, 0u);
    EXPECT_TRUE(f[3]->handleFilter);
    // A parameter with a string value becomes type, name and value in one text, while one without
    // a value is kept as its bare name.
    EXPECT_EQ(f[4]->params, QStringList({"str:R=5", "G"}));
    EXPECT_EQ(f[4]->psParams, QStringList({"p"}));
    EXPECT_EQ(f[4]->additionalAction, 1u);
    EXPECT_EQ(f[4]->displayDialog, 0u);
    // A filter that says nothing about the dialog shows it; the 0 above had to be asked for.
    EXPECT_EQ(f[0]->displayDialog, 1u);
    EXPECT_EQ(f[6]->name, QStringLiteral("host"));
    EXPECT_EQ(fields->applicationId, 3);
    EXPECT_EQ(fields->tabNames, QStringList({"First"}));
    EXPECT_EQ(fields->descNames, QStringList({"Filters"}));
    EXPECT_EQ(fields->filePaths, QStringList({"f"}));
    // One entry for each of the four tabs: 1 is kept, 5 is cut to 2, and both -1 and a missing
    // value give 0.
    EXPECT_EQ(fields->tabColumns, QList<int>({1, 2, 0, 0}));
    // Counts the filters kept in each tab, so the seven all stand under the first.
    EXPECT_EQ(fields->filterTabs, QList<int>({7, 0, 0, 0}));
    // The file's -2 is read as 0 and does not wrap around to a huge unsigned number.
    EXPECT_EQ(fields->numFilterTabsNoFav, 0u);
}

TEST_F(DescriptorFiles, BrokenFilesAreSkippedWithTheirReason)
{
    // In place before the read, so that the messages logged during it are caught.
    testsupport::QtMessageCapture messages;
    const fs::path broken = tree.writeDescriptor("a/broken.config", "<kestrel><caption>");
    const fs::path empty = tree.writeDescriptor("b/empty.config", "<kestrel/>");
    const fs::path noLanguage =
        tree.writeDescriptor("c/nolanguage.config", "<kestrel><arch><w64>yes</w64></arch><localization/></kestrel>");
    // A sound file among the broken ones shows that the scan goes on after it has refused a file.
    tree.writeDescriptor("d/good.config", descriptor(sectionXml("Good", "", filter(""))));
    // A tab without a filter makes no section, although the file itself is well formed.
    tree.writeDescriptor("e/no-filter.config", descriptor("<caption>Nothing</caption><tab/>"));
    tree.writeDescriptor("Kestrel Tool/inside.config",
                         descriptor("<caption>Inside</caption><folder>missing</folder>" + filter("")));
    testsupport::writeBytes(tree.productFolder() / "f" / "notes.txt", "not a description");
    read();
    EXPECT_EQ(captions(), std::vector<std::string>{"Good"});
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Error parsing config file: " + QString::fromStdString(broken.string())));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "config file has no nodes: " + QString::fromStdString(empty.string())));
    EXPECT_TRUE(messages.contains(QtCriticalMsg,
                                  "config file has no language section: " + QString::fromStdString(noLanguage.string())));
}

// A description nested far deeper than any is refused before it is read,
// which would take minutes; one at the limit is still read.
TEST_F(DescriptorFiles, ADeeplyNestedFileIsSkippedWithAWarning)
{
    // Opens and closes the given number of elements one inside the other, so nested(2) is
    // <n><n></n></n>.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<n>";
        for (int i = 0; i < depth; ++i)
            text += "</n>";
        return text;
    };
    testsupport::QtMessageCapture messages;
    // Under the size limit of a description, as the deepest hostile files are.
    const fs::path deep = tree.writeDescriptor("a/deep.config", descriptor(sectionXml("Deep", "", filter(nested(140000)))));
    // The filter lies five levels down: 256 levels in all.
    tree.writeDescriptor("b/limit.config", descriptor(sectionXml("Limit", "", filter(nested(251)))));
    // One level more than the file before: 5 and 252 make 257, the first depth that is refused.
    const fs::path over = tree.writeDescriptor("c/over.config", descriptor(sectionXml("Over", "", filter(nested(252)))));
    read();
    EXPECT_EQ(captions(), std::vector<std::string>{"Limit"});
    // Each refused file is reported with its full path, so the two warnings can be told apart.
    for (const fs::path& skipped : {deep, over})
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Description " + QString::fromStdString(skipped.string()) +
                                                        " is skipped: its elements nest deeper than 256 levels"))
            << skipped;
}

TEST_F(DescriptorFiles, APipeInTheTreeIsPassedOverWithoutWaitingOnIt)
{
    fs::create_directories(tree.productFolder() / "p");
    // The name ends in .config, so the scan comes upon it like any descriptor. Opening a pipe to
    // read it normally blocks until something opens it for writing, which would hang the palette's
    // start.
    testsupport::NamedPipe pipe(tree.productFolder() / "p" / "pipe.config");
    tree.writeDescriptor("q/good.config", descriptor(sectionXml("Good", "", filter(""))));
    // The read runs under a time limit, so a scan that did wait on the pipe would fail the test.
    EXPECT_TRUE(pipe.returnsWithin(30, [&] { read(); }));
    EXPECT_EQ(captions(), std::vector<std::string>{"Good"});
}

TEST_F(DescriptorFiles, TheLastEnglishLocalizationWins)
{
    // The English part stands between the German and the French one, so a reader that simply took
    // the first or the last localization would fail.
    const std::string file = "<kestrel><arch><w64>yes</w64></arch>"
                             "<localization><language>de</language><twirler>" + sectionXml("Deutsch", "", filter("")) +
                             "</twirler></localization>"
                             "<localization><language>en</language><twirler>" + sectionXml("English", "", filter("")) +
                             "</twirler></localization>"
                             "<localization><language>fr</language><twirler>" + sectionXml("Français", "", filter("")) +
                             "</twirler></localization></kestrel>";
    tree.writeDescriptor("l/l.config", file);
    read();
    EXPECT_EQ(captions(), std::vector<std::string>{"English"});
}

TEST_F(DescriptorFiles, WithoutARecordedInstallationNothingIsScanned)
{
    testsupport::QtMessageCapture messages;
    // A description where a relative base folder would lead: below the current folder.
    const fs::path current = fs::current_path();
    // The current folder belongs to the whole process, so it is changed just for the read and was
    // saved above.
    fs::current_path(root.path());
    // This is the relative base folder that GetApplicationBaseDir gives when no installation is
    // recorded, without its last part. A reader that scanned from there would find the planted
    // section.
    testsupport::writeBytes(root.path() / "Orv3" / "Vel Zuradezudi 7" / "x" / "x.config",
                            descriptor(sectionXml("Planted", "", filter(""))));
    // Takes away the recorded location that the fixture's tree set up.
    fs::remove(root.machineRoot() / "Orv" / "Vel Zuradezudi 7.conf");
    read();
    // Put back before the checks, so that neither a later test nor the removal of the temporary
    // folder runs from inside it.
    fs::current_path(current);
    EXPECT_TRUE(sections.empty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "No installation location is recorded"));
}

TEST_F(DescriptorFiles, WithoutTheHostIdsByNameAreZero)
{
    tree.writeDescriptor("z/z.config", descriptor(sectionXml("Z", "", "<filter><id>byName</id></filter>")));
    // Stopped before the read, so the client's calls get no answer. The section must still be
    // built, with 0 where the host would have given the id.
    host.stop();
    read();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->filters[0]->filterEventID, 0u);
}

TEST_F(DescriptorFiles, TheSuitesOwnDescriptionsMakeOneSectionPerApplication)
{
    tree.installShippedDescriptors();
    read();
    // HDR Lumo stands here twice, so a caption does not identify a section; looking one up by
    // caption gives the first.
    EXPECT_EQ(captions(), (std::vector<std::string>{"HDR Lumo", "HDR Lumo", "Zozura Lumo", "Color Lumo", "Duvuro Lumo",
                                                    "Quell", "Voruduzorari", "Razodivaz", "Tamber"}));
    ASSERT_EQ(metaPresets.size(), 1u);
    EXPECT_EQ(metaPresets[0]->filters.size(), 16u);
    const FilterDescriptionList* quell = section("Quell");
    ASSERT_TRUE(quell);
    EXPECT_TRUE(quell->isBrushCapable());
    EXPECT_EQ(quell->filters.size(), 8u);
    EXPECT_EQ(quell->applicationId, 5);
    // Every event id was asked of the host by name.
    EXPECT_EQ(host.requests("StringIDToTypeID").size(), 16u);
}

// Reads the shipped descriptors in its constructor, so the sections are complete before a test
// lays a model over them. The settings start empty in a file under the test's own root, which
// keeps one test's expanded state away from the next.
class FilterList : public DescriptorFiles {
protected:
    FilterList()
    {
        tree.installShippedDescriptors();
        read();
        settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "p.conf").string()),
                                                     QSettings::IniFormat);
    }

    std::shared_ptr<KestrelSettings> settings;
};

TEST_F(FilterList, PassesTheModelTesterWithItsTwentyRoles)
{
    FilterListModel model(sections, settings);
    // The tester stays connected to the model and aborts on the first broken rule, so it also
    // watches the signals that setExpanded and invalidateRow send at the end.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto roles = model.roleNames();
    EXPECT_EQ(roles.size(), 20);
    // The roles run without a gap from UserRole + 1 to UserRole + 20. Checking both ends catches a
    // role inserted in between without its place in the count.
    EXPECT_EQ(roles.value(Qt::UserRole + 1), QByteArray("name"));
    EXPECT_EQ(roles.value(Qt::UserRole + 20), QByteArray("isMetaPreset"));
    EXPECT_EQ(model.rowCount(model.index(0, 0)), int(sections.size()));
    // Each role has to give a valid value for each section, even where the section has nothing to
    // say, because the views read them all.
    for (int row = 0; row < model.rowCount(); ++row) {
        for (auto role = roles.keyBegin(); role != roles.keyEnd(); ++role)
            EXPECT_TRUE(model.data(model.index(row, 0), *role).isValid()) << row << " " << *role;
    }
    model.setExpanded(true, 2);
    model.invalidateRow(1);
}

TEST_F(FilterList, RolesReadTheSectionsAndTheSettings)
{
    FilterListModel model(sections, settings);
    const QModelIndex hdr = model.index(0, 0);
    EXPECT_EQ(model.data(hdr, FilterListModel::NameRole).toString(), QStringLiteral("HDR Lumo"));
    EXPECT_EQ(model.data(hdr, FilterListModel::IconRole).toString(),
              QStringLiteral("qrc:/kestrel2/logic/res/images/logo/HDR Lumo.svg"));
    EXPECT_EQ(model.data(hdr, FilterListModel::DescriptionRole).toString(),
              QStringLiteral("HDRLumoPro.Multy.description"));
    EXPECT_EQ(model.data(hdr, FilterListModel::TabColumnsRole).toInt(), 2);
    EXPECT_EQ(model.data(hdr, FilterListModel::NumFilterTabsRole).toJsonArray(), QJsonArray({1}));
    // The settings are new and empty, so there is neither a last edit nor a favourite.
    EXPECT_FALSE(model.data(hdr, FilterListModel::HasLastEditRole).toBool());
    EXPECT_EQ(model.data(hdr, FilterListModel::FavoritesVectorRole).toJsonArray(), QJsonArray());

    // An id above 2^31 is printed without a sign; a null entry ends the list.
    sections[5]->filters[1]->filterEventID = 0x80000001u;
    // Kept aside while a null stands in its place. It is put back right after the model is read
    // and before an assertion can leave the test, because otherwise the filter would be lost to
    // the fixture, which frees the sections.
    FilterDescription* third = sections[5]->filters[2];
    sections[5]->filters[2] = nullptr;
    const QJsonArray quell = model.data(model.index(5, 0), FilterListModel::FiltersRole).toJsonArray();
    sections[5]->filters[2] = third;
    // Quell has eight filters, but the null at index 2 ends the list after the first two.
    ASSERT_EQ(quell.size(), 2);
    // 0x80000001 is 2147483649; read as a signed number it would come out negative. The id is
    // handed over as text.
    EXPECT_EQ(quell[1].toObject().value("eventID").toString(), QStringLiteral("2147483649"));
    EXPECT_EQ(quell[1].toObject().value("name").toString(), QStringLiteral("Sky"));
    EXPECT_EQ(quell[1].toObject().value("layerMode").toInt(), 0);

    // With no icon of its own the section falls back to its caption, which here gives the same
    // address as before.
    sections[0]->icon.clear();
    EXPECT_EQ(model.data(hdr, FilterListModel::IconRole).toString(),
              QStringLiteral("qrc:/kestrel2/logic/res/images/logo/HDR Lumo.svg"));

    testsupport::QtMessageCapture messages;
    // UserRole is 256 and the valid roles are 257 to 276, so these two lie just outside at either
    // end. Both give an invalid value and a warning with the number.
    EXPECT_FALSE(model.data(hdr, Qt::UserRole).isValid());
    EXPECT_FALSE(model.data(hdr, Qt::UserRole + 21).isValid());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "unknown role value (256) was requested"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "unknown role value (277) was requested"));
    // There is no row 99, so the model gets an invalid index and must answer with an invalid value
    // and not reach beyond the list.
    EXPECT_FALSE(model.data(model.index(99, 0), FilterListModel::NameRole).isValid());
}

TEST_F(FilterList, ExpandingStoresTheStateUnderTheCaptionAndAnnouncesOnlyChanges)
{
    FilterListModel model(sections, settings);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(model.data(model.index(2, 0), FilterListModel::FilterExpandedRole).toBool());
    model.setExpanded(true, 2);
    model.setExpanded(true, 2);
    model.setExpanded(true, 99);
    // Three calls make one signal: the second changes nothing, and row 99 does not exist.
    EXPECT_EQ(changed.count(), 1);
    // Row 2 is Zozura Lumo, and the caption itself is the key in the settings.
    EXPECT_TRUE(settings->value("Zozura Lumo").toBool());
    // The two HDR Lumo sections share their caption and so their state.
    model.setExpanded(true, 0);
    EXPECT_TRUE(model.data(model.index(1, 0), FilterListModel::FilterExpandedRole).toBool());
}

} // namespace
