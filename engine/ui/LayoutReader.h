#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/scene/Node.h"

namespace ze {
class JsonFields;
}

namespace ze::ui {

class ScrollView;
class LayoutFileNode;

// Turns the JSON text of one layout file into a node tree: the common node fields of every
// node, then the fields of its kind, then its children. The first problem (bad JSON, an unknown
// kind, a member of the wrong type) stops the read and is reported with the node's path.
class LayoutReader {
public:
    static constexpr int kMaxDepth = 64;

    explicit LayoutReader(std::string fileName) : m_fileName(std::move(fileName)) {}
    LayoutFileNode* read(const std::string& text, std::string& error);

private:
    Node* readNode(const rapidjson::Value& value, const std::string& parentPath, int depth, std::string& error);
    bool readChildren(Node* parent, const JsonFields& fields, int depth, std::string& error);
    Node* createOfKind(const std::string& kind, const JsonFields& fields);
    void applyCommon(Node* node, const JsonFields& fields);
    void applyWidget(Node* node, const JsonFields& fields);

    Node* makeNode(const JsonFields& f);
    Node* makePanel(const JsonFields& f);
    Node* makeButton(const JsonFields& f);
    Node* makeCheckBox(const JsonFields& f);
    Node* makeImageView(const JsonFields& f);
    Node* makeText(const JsonFields& f);
    Node* makeTextBMFont(const JsonFields& f);
    Node* makeTextAtlas(const JsonFields& f);
    Node* makeTextField(const JsonFields& f);
    Node* makeLoadingBar(const JsonFields& f);
    Node* makeScrollView(const JsonFields& f);
    Node* makeListView(const JsonFields& f);
    void applyScrolling(ScrollView* view, const JsonFields& f);
    Node* makeSprite(const JsonFields& f);
    Node* makeArmature(const JsonFields& f);
    Node* makeParticle(const JsonFields& f);

    std::string m_fileName;
};

}  // namespace ze::ui
