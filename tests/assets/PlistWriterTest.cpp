// The generator's property lists read back through the engine's reader, whatever the names hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "PlistWriter.h"
#include "engine/files/PlistReader.h"

TEST(PlistWriter, KeysAndStringsNeedingEscapesReadBack)
{
    // Holds the five characters XML reserves, a two-byte UTF-8 letter and the "]]>" sequence that
    // may not stand bare in character data. It is used below as a key and as a value, since each
    // has to be escaped on its own way out.
    const std::string awkward = "a&b <c> \"d\" 'e' \xc3\xa9 ]]>";
    assetgen::PlistWriter plist;
    pugi::xml_node frames = assetgen::PlistWriter::addDict(plist.root(), "frames");
    pugi::xml_node frame = assetgen::PlistWriter::addDict(frames, awkward + ".png");
    assetgen::PlistWriter::addString(frame, "frame", "{{0,0},{4,4}}");
    assetgen::PlistWriter::addBool(frame, "rotated", true);
    assetgen::PlistWriter::addString(plist.root(), "textureFileName", awkward);
    assetgen::PlistWriter::addInteger(plist.root(), "maxParticles", -7);
    assetgen::PlistWriter::addReal(plist.root(), "speed", "2.5");

    // The process id keeps parallel runs apart. Nothing here creates the directory, so save() has
    // to make it for the assertion below to hold.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("ze_plistwriter_" + std::to_string(::getpid())) / "x.plist";
    ASSERT_TRUE(plist.save(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The text is already in memory, so the directory can go before parsing, and a failed
    // assertion further down leaves nothing on disk.
    std::filesystem::remove_all(path.parent_path());

    ze::PlistValue value;
    std::string error;
    ASSERT_TRUE(ze::PlistReader::parse(text.str(), value, error)) << error << "\n" << text.str();
    EXPECT_EQ(value["textureFileName"].asString(), awkward);
    EXPECT_EQ(value["maxParticles"].asInt(), -7);
    EXPECT_DOUBLE_EQ(value["speed"].asDouble(), 2.5);
    const ze::PlistValue& read = value["frames"][awkward + ".png"];
    ASSERT_TRUE(read.isDict()) << text.str();
    EXPECT_EQ(read["frame"].asString(), "{{0,0},{4,4}}");
    EXPECT_TRUE(read["rotated"].asBool());
}
