// Property lists and sprite sheets read from real files.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>

#include "RenderFixture.h"
#include "engine/files/PlistReader.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace ze;

namespace {

// Three entries in the older key style: a plain frame, a rotated one, and one whose rectangle
// lacks its size. The metadata names the texture without a folder.
const char* kFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>a.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{10,20}}</string>
            <key>offset</key><string>{1,-2}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{14,26}</string>
        </dict>
        <key>b.png</key>
        <dict>
            <key>frame</key><string>{{20,0},{8,6}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{8,6}</string>
        </dict>
        <key>broken.png</key>
        <dict><key>frame</key><string>{{1,2}}</string></dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>sheet.png</string>
    </dict>
</dict>
</plist>
)";

// The same kind of data under the key names of format 3, with an alias and two texture names. No
// test writes wrong.png, so a reader that preferred textureFileName would fail to load the sheet.
const char* kFormat3 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>c.png</key><dict>
      <key>aliases</key><array><string>c_alias.png</string></array>
      <key>spriteOffset</key><string>{0,3}</string>
      <key>spriteSize</key><string>{5,7}</string>
      <key>spriteSourceSize</key><string>{5,13}</string>
      <key>textureRect</key><string>{{30,10},{5,7}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>3</integer>
    <key>realTextureFileName</key><string>sheet3.png</string>
    <key>textureFileName</key><string>wrong.png</string>
  </dict>
</dict></plist>
)";

using PlistFixture = RenderFixture;

// Parses one dictionary that holds each kind of value, then reads them back through the typed
// getters, including keys that are absent.
TEST_F(PlistFixture, ValuesOfEveryKind)
{
    PlistValue v;
    std::string error;
    ASSERT_TRUE(PlistReader::parse(R"(<plist><dict>
        <key>s</key><string>a &lt;b&gt; &amp; &#233; &#x1F34E;</string>
        <key>c</key><string><![CDATA[<raw> & kept]]></string>
        <key>w</key><string>  </string>
        <key>i</key><integer>-42</integer>
        <key>r</key><real>2.5</real>
        <key>t</key><true/>
        <key>e</key><string/>
        <key>list</key><array><integer>1</integer><dict/><array/></array>
        <!-- a comment -->
    </dict></plist>)", v, error)) << error;
    // The entities are decoded to UTF-8: &#233; is U+00E9, the bytes C3 A9, and &#x1F34E; is a
    // code point beyond 16 bits that needs the four bytes F0 9F 8D 8E.
    EXPECT_EQ(v["s"].asString(), "a <b> & \xc3\xa9 \xf0\x9f\x8d\x8e");
    EXPECT_EQ(v["c"].asString(), "<raw> & kept");
    // White space between elements is ignored, but inside a string it is content and must survive,
    // even when there is nothing else.
    EXPECT_EQ(v["w"].asString(), "  ");
    EXPECT_EQ(v["i"].asInt(), -42);
    EXPECT_FLOAT_EQ(v["r"].asFloat(), 2.5f);
    EXPECT_TRUE(v["t"].asBool());
    // An empty element is still a string, which sets it apart from a missing key, whose value is
    // null.
    EXPECT_EQ(v["e"].getType(), PlistValue::Type::String);
    ASSERT_EQ(v["list"].asArray().size(), 3u);
    EXPECT_TRUE(v["list"].asArray()[1].isDict());
    EXPECT_TRUE(v["missing"].isNull());
    // Looking up a missing key gives a null value that can itself be indexed, so callers may chain
    // lookups without a check at each level and end up with 0.
    EXPECT_EQ(v["missing"]["deeper"].asInt(), 0);
}

// Converting an out-of-range double to int is undefined in C++, so values have to be clamped
// before the cast.
TEST_F(PlistFixture, NumbersBeyondAnIntReadAsTheNearestInt)
{
    PlistValue v;
    std::string error;
    ASSERT_TRUE(PlistReader::parse(R"(<plist><array>
        <integer>444444444444444444444444444442</integer><integer>-99999999999999999999</integer>
        <real>1e300</real><real>-1e300</real><string>nan</string><real>2147483647.9</real><integer>-2147483648</integer>
    </array></plist>)", v, error)) << error;
    // Text that is not a number gives 0. 2147483647.9 lies above INT_MAX and is clamped to it,
    // while -2147483648 fits exactly and passes through.
    const int expected[] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN, 0, INT_MAX, INT_MIN};
    ASSERT_EQ(v.asArray().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(v.asArray()[i].asInt(), expected[i]) << "element " << i;

    // A sheet whose format number is out of range is refused like any unknown format.
    writeFile("hugeformat.plist", R"(<plist><dict><key>frames</key><dict/><key>metadata</key><dict>
        <key>format</key><integer>444444444444444444444444444442</integer>
        <key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)");
    // The texture exists, so a missing picture cannot be the cause when the sheet is refused
    // below.
    writePng("sheet.png", 8, 8, Color4B(255, 0, 0, 255));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("hugeformat.plist"));
}

// Each text breaks one rule of the format, and the parser has to return false with a message for
// it instead of accepting what it could read.
TEST_F(PlistFixture, MalformedInputIsRejected)
{
    const char* cases[] = {
        "",
        "<plist>",
        "<plist><dict><key>a</key></dict></plist>",          // key without value
        "<plist><dict><string>x</string></dict></plist>",    // value without key
        "<plist><dict><key>a</key><string>x</dict></plist>", // wrong close
        "<plist><integer>1</integer></plist> trailing",
        "<plist><unknown/></plist>",
        "<plist><string>unterminated",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist><array>text</array></plist>",
        "<plist><string>x<integer>1</integer></string></plist>",
        "<plist></plist>",
    };
    for (const char* text : cases) {
        PlistValue v;
        std::string error;
        EXPECT_FALSE(PlistReader::parse(text, v, error)) << text;
        // Callers print this text when a file cannot be read, as the tests above do, so a failure
        // without a message would leave them with nothing to show.
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string deep;
    // 10000 nested arrays would take as many levels of recursion in a parser that set no limit to
    // the depth.
    for (int i = 0; i < 10000; ++i)
        deep += "<array>";
    PlistValue v;
    std::string error;
    EXPECT_FALSE(PlistReader::parse("<plist>" + deep, v, error));  // bounded, no stack overflow
}

// Loads one sheet of each format and checks the frames, then how sprites choose between a frame
// and a picture file of the same name, before and after a sheet is removed.
TEST_F(PlistFixture, SheetFormatsTwoAndThree)
{
    writeFile("sheets/s2.plist", kFormat2);
    // The picture lies beside its plist in sheets, not at the root, so the name in the metadata
    // must be resolved against the plist's own folder.
    writePng("sheets/sheet.png", 64, 32, Color4B(255, 0, 0, 255));
    writeFile("s3.plist", kFormat3);
    writePng("sheet3.png", 64, 64, Color4B(0, 255, 0, 255));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/s2.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("s3.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheets/s2.plist"));

    SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getRect(), Rect(2, 4, 10, 20));
    EXPECT_EQ(a->getOffset(), Vec2(1, -2));
    EXPECT_EQ(a->getOriginalSize(), Size(14, 26));
    EXPECT_FALSE(a->isRotated());
    // The width is that of the entire sheet, since a frame refers to the shared texture and its
    // rectangle picks out the part.
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 64);
    ASSERT_TRUE(cache->getSpriteFrameByName("b.png"));
    EXPECT_TRUE(cache->getSpriteFrameByName("b.png")->isRotated());
    EXPECT_FALSE(cache->getSpriteFrameByName("broken.png"));  // skipped, the rest kept

    SpriteFrame* c = cache->getSpriteFrameByName("c.png");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getRect(), Rect(30, 10, 5, 7));
    EXPECT_TRUE(c->isRotated());
    EXPECT_EQ(c->getOriginalSize(), Size(5, 13));
    EXPECT_EQ(c->getTexture()->getPixelsHigh(), 64);  // realTextureFileName wins
    // Compared as pointers: the alias leads to the same frame object, not to a copy with equal
    // values.
    EXPECT_EQ(cache->getSpriteFrameByName("c_alias.png"), c);

    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_TRUE(sprite);
    // The sprite takes the untrimmed size of 14 x 26, not the 10 x 20 packed in the sheet, so
    // trimming does not alter its layout.
    EXPECT_EQ(sprite->getContentSize(), Size(14, 26));
    EXPECT_EQ(Sprite::create("c.png")->getSpriteFrame()->getRect(), c->getRect());  // a frame stands in for a file

    // A picture file that a loaded sheet also packs is drawn from the sheet; once the sheet is
    // gone, from the file again.
    writePng("a.png", 14, 26, Color4B(0, 0, 255, 255));
    // A file called a.png now exists as well, yet the sprite shares the texture of the sheet's
    // frame, so loaded frames are looked up before files.
    EXPECT_EQ(Sprite::create("a.png")->getTexture(), a->getTexture());
    // Only the frames of this sheet go; c.png came from s3.plist and has to remain.
    cache->removeSpriteFramesFromFile("sheets/s2.plist");
    EXPECT_FALSE(cache->findSpriteFrame("a.png"));
    EXPECT_TRUE(cache->findSpriteFrame("c.png"));
    Sprite* fromFile = Sprite::create("a.png");
    ASSERT_TRUE(fromFile);
    // The file is 14 pixels wide and the sheet 64, so the width tells which of the two was used.
    EXPECT_EQ(fromFile->getTexture()->getPixelsWide(), 14);
    Sprite* reloaded = Sprite::create("c.png");
    // This sprite starts on a sheet frame, so setTexture with a name has to move it from the
    // sheet's texture to that of the file.
    reloaded->setTexture("a.png");
    EXPECT_EQ(reloaded->getTexture()->getPixelsWide(), 14);
}

// Covers four ways for a sheet to fail: cut off in the middle, naming an absent picture, lacking
// its frames, and not existing at all.
TEST_F(PlistFixture, BrokenSheetsGiveNullAndNoCrash)
{
    writeFile("bad.plist", "<plist><dict><key>frames</key><dict><key>x</key>");
    writeFile("notexture.plist", kFormat2);  // names sheet.png, which is not there
    writeFile("noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const char* name : {"bad.plist", "notexture.plist", "noframes.plist", "missing.plist"}) {
        EXPECT_FALSE(cache->addSpriteFramesWithFile(name)) << name;
        // A failed sheet must not be recorded as loaded, or a later attempt could be taken for a
        // repeat.
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(name)) << name;
    }
    // notexture.plist holds usable frame entries, so a count of 0 shows that none are kept when
    // the texture cannot be loaded. The cache is a shared instance, so this also needs it to be
    // empty when the test begins.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    // With neither a frame nor a file of that name, both factories return null instead of an empty
    // sprite, so callers have to check the result.
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("a.png"));
    EXPECT_FALSE(Sprite::create("nothing.png"));
}

}  // namespace
