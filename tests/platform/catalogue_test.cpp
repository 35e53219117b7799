/*
 * Tests the translation catalogue reader: Catalogue::Read turns raw catalogue bytes into a table,
 * and Translate(context, source, out) looks a text up in it. An edge-case catalogue and its
 * expected lookups come from the support helpers, and hand-built damaged catalogues must read as
 * empty ones. Every cut and every changed byte of a catalogue must read without running past the
 * bytes. The built-in Chinese and English catalogues are checked for size and content, and
 * UseCatalogue switches what Tr returns.
 */
#include "platform/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/catalogue_bytes.h"
#include "platform/tr_text.h"
#include "platform/ui_language.h"

namespace qx::test {
namespace {

// Folds Translate's bool result and out parameter into an optional, so EXPECT_EQ can compare it
// with an expected optional where nullopt means no translation.
std::optional<std::string> Lookup(const Catalogue& catalogue, const char* context, const char* source)
{
    std::string translated;
    if (!catalogue.Translate(context, source, translated))
        return std::nullopt;
    return translated;
}

// Each lookup's Expected holds either the translation or nullopt, and both kinds are compared.
TEST(CatalogueReader, AnswersAsQtsReader)
{
    const Bytes bytes = EdgeCaseCatalogue();
    const Catalogue catalogue = Catalogue::Read(bytes);
    for (const CatalogueLookup& c : EdgeCaseLookups())
        EXPECT_EQ(Lookup(catalogue, c.Context, c.Source), c.Expected) << c.Context << " / " << c.Source;
}

// Damaged catalogues read as empty ones: every text stays as written.
TEST(CatalogueReader, DamagedBytesGiveNoTranslation)
{
    const Bytes message = QmMessage("Quorvix", "Warning", u"警告");
    const Bytes good = QmFile({{kQmMessages, message}});
    ASSERT_EQ(Lookup(Catalogue::Read(good), "Quorvix", "Warning"), "警告");

    // Puts the given field before a valid source, context and end marker, so only that field can
    // make the record damaged.
    auto withField = [](const Bytes& field) {
        return QmFile({{kQmMessages, Joined({field, QmField(kQmSource, "Warning"), QmField(kQmContext, "Quorvix"),
                                              Bytes{kQmEnd}})}});
    };
    // A translation field whose big-endian 32-bit length is 0xFFFFFFFF but which is followed by
    // only two bytes, so the declared length runs past the block.
    Bytes hugeLength{kQmTranslation};
    AppendBigEndian32(hugeLength, 0xFFFFFFFFu);
    hugeLength.insert(hugeLength.end(), {0, 'x'});
    Bytes blockPastEnd = good;
    blockPastEnd[20] += 1;  // the messages block's length, one byte more than there is
    // Drops the message's final byte, the end the case name refers to.
    Bytes noEnd = QmFile({{kQmMessages, Bytes(message.begin(), message.end() - 1)}});
    Bytes wrongMagic = good;
    // Flipping every bit of the first byte is enough to spoil the magic number.
    wrongMagic[0] ^= 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"part of the magic number", Bytes(good.begin(), good.begin() + 10)},
        {"wrong magic number", wrongMagic},
        {"only the magic number", Bytes(good.begin(), good.begin() + 16)},
        {"block past the end", blockPastEnd},
        {"block cut short", Bytes(good.begin(), good.end() - 3)},
        {"record without its end", noEnd},
        {"field length past the block", withField(hugeLength)},
        {"field cut in its length", withField({kQmTranslation, 0, 0})},
        {"old field cut short", QmFile({{kQmMessages, Bytes{kQmObsolete1, 0, 0}}})},
        {"unknown field", withField(QmField(0x09, "x"))},
        {"zero field", withField(QmField(0x00, "x"))},
        {"UTF-16 source field of old catalogues", withField(QmField(0x02, "x"))},
        {"empty block before the messages", Joined({QmFile({}), Bytes{0x42, 0, 0, 0, 0}, QmField(kQmMessages, message)})},
        {"source text missing", QmFile({{kQmMessages, Joined({QmField(kQmTranslation, Utf16Be(u"警告")),
                                                              QmField(kQmContext, "Quorvix"), Bytes{kQmEnd}})}})},
    };
    // Each case must read as an empty catalogue and give no translation for the one text the good
    // catalogue translates.
    for (const auto& c : cases) {
        const Catalogue catalogue = Catalogue::Read(c.bytes);
        EXPECT_EQ(catalogue.Size(), 0u) << c.name;
        EXPECT_EQ(Lookup(catalogue, "Quorvix", "Warning"), std::nullopt) << c.name;
    }
}

// Every cut of a catalogue, and every byte of it changed, is read without
// reading past the bytes (the sanitizer build watches) or running on: a cut
// gives each text its translation or none, never another one.
TEST(CatalogueReader, SurvivesEveryCutAndChangedByte)
{
    const Bytes bytes = EdgeCaseCatalogue();
    const std::vector<CatalogueLookup> lookups = EdgeCaseLookups();
    // Every proper prefix, from zero bytes to one short of the whole: a lookup may miss, but any
    // hit must equal the expected translation.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const Catalogue catalogue = Catalogue::Read(std::span(bytes.data(), size));
        for (const CatalogueLookup& c : lookups) {
            const std::optional<std::string> found = Lookup(catalogue, c.Context, c.Source);
            if (found) {
                EXPECT_EQ(found, c.Expected) << "cut at " << size << ": " << c.Source;
            }
        }
    }
    // Each byte takes six values in turn; the lookups' results are ignored, and only reading and
    // looking up must finish.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (const unsigned char value : {0x00, 0x01, 0x05, 0x7F, 0x80, 0xFF}) {
            Bytes changed = bytes;
            changed[at] = value;
            const Catalogue catalogue = Catalogue::Read(changed);
            std::string translated;
            for (const CatalogueLookup& c : lookups)
                catalogue.Translate(c.Context, c.Source, translated);
        }
    }
}

TEST(CatalogueReader, TheBuiltInCataloguesHoldEveryText)
{
    const Catalogue chinese = Catalogue::Read(BuiltInCatalogue(UiLanguage::Chinese));
    const Catalogue english = Catalogue::Read(BuiltInCatalogue(UiLanguage::English));
    // No exact count is fixed, but English must hold as many texts as Chinese.
    EXPECT_GT(chinese.Size(), 150u);
    EXPECT_EQ(english.Size(), chinese.Size());
    EXPECT_EQ(Lookup(english, "Quorvix", "没找到重复文件."), "No duplicate files found.");
    EXPECT_EQ(Lookup(chinese, "Quorvix", "先择原始复件"), "选择原始复件");
    // AsWritten has no catalogue bytes; switching to it makes Tr return the source text unchanged,
    // as the last check shows.
    EXPECT_TRUE(BuiltInCatalogue(UiLanguage::AsWritten).empty());

    ASSERT_TRUE(UseCatalogue(UiLanguage::Chinese));
    EXPECT_STREQ(Tr("quorvix-find", "Try 'quorvix-find --help'."), "请尝试执行“quorvix-find --help”。");
    ASSERT_TRUE(UseCatalogue(UiLanguage::English));
    EXPECT_STREQ(Tr("Quorvix", "没找到重复文件."), "No duplicate files found.");
    ASSERT_TRUE(UseCatalogue(UiLanguage::AsWritten));
    EXPECT_STREQ(Tr("Quorvix", "没找到重复文件."), "没找到重复文件.");
}

}  // namespace
}  // namespace qx::test
