/*
 * Registers a small hierarchy under Shape and checks what an entry then offers: a name, a factory,
 * an instance test and field accessors. A type lists its fields in a static Describe, and entries
 * are looked up by name or by type. Each test that registers makes a registry of its own, so no
 * entry carries over from one to the next.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A hierarchy of its own, apart from components, to show the registry serves any base.
struct Shape {
    virtual ~Shape() = default;
};
using ShapeType = RegisteredType<Shape>;
template <class T> using ShapeBuilder = BasicTypeBuilder<T, ShapeType>;

struct Sized : Shape {
    static void Describe(ShapeBuilder<Sized>& t) { t.Field("size", &Sized::size); }
    float size = 1.0f;
};

struct Box : Sized {
    // Inherit is called first, which puts size at index 0 and depth at index 1.
    static void Describe(ShapeBuilder<Box>& t) { t.Inherit<Sized>().Field("depth", &Box::depth); }
    float depth = 0.0f;
};

struct Outline : Shape {
    virtual float Length() const = 0;
};

namespace other {
// Has the same unscoped name as the Box above, to provoke a clash in the registry.
struct Box : Shape {};
} // namespace other

struct Named : Shape {
    static constexpr DataName<Named> kDataName{"Label"};
};
struct DerivedFromNamed : Named {};

struct Outer {
    struct Inner {};
};

} // namespace

TEST(TypeName, IsTheClassNameWithoutScopeUnlessTheClassDeclaresOne) {
    EXPECT_EQ(TypeName<Box>(), "Box");
    EXPECT_EQ(TypeName<other::Box>(), "Box");
    EXPECT_EQ(TypeName<Outer::Inner>(), "Inner");
    EXPECT_EQ(TypeName<Named>(), "Label");
    // A declared name belongs to its class only; a derived class goes by its own name.
    EXPECT_EQ(TypeName<DerivedFromNamed>(), "DerivedFromNamed");
}

TEST(TypeRegistry, AnEntryHasTheTypesNameFactoryAndFieldsTheInheritedFirst) {
    TypeRegistry<ShapeType> registry;
    registry.Register<Box>();
    registry.Register<Outline>();

    const ShapeType* box = registry.Find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(registry.FindFor<Box>(), box);
    ASSERT_EQ(box->fields.size(), 2u);
    EXPECT_EQ(box->fields[0].name, "size");
    EXPECT_EQ(box->fields[1].name, "depth");
    EXPECT_EQ(box->FindField("nope"), nullptr);

    std::unique_ptr<Shape> made = box->create();
    ASSERT_NE(dynamic_cast<Box*>(made.get()), nullptr);
    EXPECT_TRUE(box->isInstance(*made));
    // Sized is the base of Box, so a plain Sized must not pass as one.
    EXPECT_FALSE(box->isInstance(Sized{}));

    // The inherited field's accessor reaches the base part of the derived object.
    Box source;
    // 3 and 4 differ from the defaults 1 and 0, so a field that was not copied would show.
    source.size = 3.0f;
    source.depth = 4.0f;
    for (const auto& field : box->fields)
        field.copy(source, *made, CloneMap{});
    EXPECT_EQ(static_cast<Box&>(*made).size, 3.0f);
    EXPECT_EQ(static_cast<Box&>(*made).depth, 4.0f);

    const ShapeType* outline = registry.Find("Outline");
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->create) << "an abstract type cannot be made from data";
}

TEST(TypeRegistry, ATypeRegisteredAgainKeepsItsEntryAndTwoTypesUnderOneNameAreAnError) {
    TypeRegistry<ShapeType> registry;
    LogCapture log;
    const ShapeType& first = registry.Register<Box>();
    const TypeField<Shape>* size = first.FindField("size");
    // Compared by address: a second registration must return the same entry, not an equal one
    // built anew.
    EXPECT_EQ(&registry.Register<Box>(), &first);
    EXPECT_EQ(registry.Find("Box")->FindField("size"), size) << "what points into the entry stays valid";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    registry.Register<other::Box>();
    EXPECT_TRUE(log.Contains("Two types are registered under the name 'Box'"));
    EXPECT_EQ(registry.FindFor<other::Box>(), registry.Find("Box"));
    // After the clash the first Box can no longer be found by type.
    EXPECT_EQ(registry.FindFor<Box>(), nullptr);
}
