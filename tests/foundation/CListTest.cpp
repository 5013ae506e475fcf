/*
 * Checks that CList keeps its members in order through insertions, moves, searches, iterations,
 * disposal and copying. The fixture gives each test an empty list, a Recorder that depends on it
 * and collects its change notices, and four plain objects to use as members. Tests act on the
 * list, then compare the order that Members reads back, and in some cases the notices. Positions
 * count from 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Recorder.h"
#include "TestSupport.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// A member that counts its disposals.
class Member : public CObject {
 public:
  int* disposed;
  void Dispose() override {
    // Counted first, because the object's storage is gone once CObject::Dispose returns.
    ++*disposed;
    CObject::Dispose();
  }
};

class CListTest : public testing::Test {
 protected:
  CList* list = nullptr;
  Recorder* recorder = nullptr;
  // These four belong to the fixture, not to the list, so a test may leave them in the list, out
  // of it, or in it twice.
  CObject* a = new CObject;
  CObject* b = new CObject;
  CObject* c = new CObject;
  CObject* x = new CObject;

  void SetUp() override {
    list = new CList;
    list->IList();
    recorder = Recorder::Make();
    recorder->DependUpon(list);
  }
  void TearDown() override {
    __ForgetObject(list);
    __ForgetObject(recorder);
    for (CObject* o : {a, b, c, x}) o->Dispose();
  }
  // Drops the notices of its own appends, so a test sees just the changes made after it.
  void Fill(std::initializer_list<CObject*> members) {
    for (CObject* m : members) list->Append(m);
    recorder->changes.clear();
  }
  std::vector<CObject*> Members() const {
    std::vector<CObject*> members;
    for (int32_t i = 1; i <= list->GetNumItems(); ++i) members.push_back(list->NthItem(i));
    return members;
  }
};

TEST_F(CListTest, InsertionPlaces) {
  list->InsertAfter(x, b);
  EXPECT_EQ(Members(), std::vector<CObject*>{x});  // empty list: appends
  list->Remove(x);
  Fill({a, b, c});
  list->InsertAfter(x, b);
  EXPECT_EQ(Members(), (std::vector<CObject*>{a, b, x, c}));
  list->Remove(x);
  list->InsertAfter(x, x);  // absent: after the first member
  EXPECT_EQ(Members(), (std::vector<CObject*>{a, x, b, c}));
  list->Remove(x);
  list->Prepend(x);
  // An index far past the end appends. x now stands at positions 1 and 5: FindIndex reports the
  // first, Offset gives the same place counted from 0, and FindIndex answers 0 for null.
  list->InsertAt(x, 99);
  EXPECT_EQ(Members(), (std::vector<CObject*>{x, a, b, c, x}));
  EXPECT_EQ(list->FindIndex(x), 1);
  EXPECT_EQ(list->Offset(x), 0);
  EXPECT_EQ(list->FindIndex(nullptr), 0);
  EXPECT_TRUE(list->Includes(c));
}

TEST_F(CListTest, NthItemOutsideTheListIsNull) {
  EXPECT_EQ(list->FirstItem(), nullptr);
  EXPECT_EQ(list->LastItem(), nullptr);
  Fill({a, b});
  EXPECT_EQ(list->NthItem(0), nullptr);
  EXPECT_EQ(list->NthItem(3), nullptr);
  EXPECT_EQ(list->FirstItem(), a);
  EXPECT_EQ(list->LastItem(), b);
}

TEST_F(CListTest, Reordering) {
  Fill({a, b, c});
  // None of these six calls has anything to do: a is already in front, c is already at the back,
  // and x is not a member.
  list->MoveUp(a);
  list->MoveDown(c);
  list->BringFront(a);
  list->SendBack(c);
  list->Remove(x);
  list->MoveToIndex(x, 1);
  EXPECT_TRUE(recorder->changes.empty());  // nothing moved, nothing told
  list->BringFront(c);
  EXPECT_EQ(Members(), (std::vector<CObject*>{c, a, b}));
  list->SendBack(c);
  list->MoveDown(a);
  EXPECT_EQ(Members(), (std::vector<CObject*>{b, a, c}));
  // From b, a, c, MoveUp(c) gives b, c, a, and moving b to index 3 gives c, a, b. With the three
  // moves before, that makes five notices, one for each real move.
  list->MoveUp(c);
  list->MoveToIndex(b, 3);
  EXPECT_EQ(Members(), (std::vector<CObject*>{c, a, b}));
  for (const Change& change : recorder->changes) EXPECT_EQ(change.reason, reasonItemMoved);
  EXPECT_EQ(recorder->changes.size(), 5u);
}

TEST_F(CListTest, Searches) {
  Fill({a, b, a, c});
  // Static, so that a lambda without captures can use it; a local variable would need a capture,
  // and the lambda would no longer convert to a plain function pointer.
  static CObject* wanted;
  wanted = a;
  auto isWanted = [](CObject* o) -> Boolean { return o == wanted; };
  auto isArgument = [](CObject* o, intptr_t arg) -> Boolean { return o == reinterpret_cast<CObject*>(arg); };
  EXPECT_EQ(list->FirstSuccess(isWanted), a);
  EXPECT_EQ(list->FirstSuccess1(isArgument, intptr_t(c)), c);
  EXPECT_EQ(list->LastSuccess1(isArgument, intptr_t(x)), nullptr);
  static std::vector<CObject*> order;
  order.clear();
  list->LastSuccess([](CObject* o) -> Boolean {
    order.push_back(o);
    return false;
  });
  EXPECT_EQ(order, (std::vector<CObject*>{c, a, b, a}));
  order.clear();
  list->DoForEach1([](CObject* o, intptr_t) { order.push_back(o); }, 0);
  EXPECT_EQ(order, (std::vector<CObject*>{a, b, a, c}));
  EXPECT_FALSE(list->lockChanges);
}

// An iteration refuses insertions and deletions, and restores the lock it
// found also when a failure passes through it.
TEST_F(CListTest, IterationLocksChanges) {
  Fill({a, b});
  static CList* iterated;
  iterated = list;
  list->DoForEach([](CObject* o) { iterated->Remove(o); });
  EXPECT_EQ(Members(), (std::vector<CObject*>{a, b}));
  EXPECT_EQ(AssertionsShown(), (std::vector<std::string>{"lockChanges == FALSE", "lockChanges == FALSE"}));

  // Moves are allowed; a nested iteration restores the outer lock.
  list->DoForEach([](CObject*) {
    iterated->DoForEach([](CObject*) {});
    EXPECT_TRUE(iterated->lockChanges);
  });
  EXPECT_FALSE(list->lockChanges);

  int16_t caught = 0;
  TRY {
    list->FindItem([](CObject*) -> Boolean { Failure(-43); });
  }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, -43);
  EXPECT_FALSE(list->lockChanges);
  // Works only because the lock was released when the failure left FindItem; a lock still set
  // would refuse this removal.
  list->Remove(a);
  EXPECT_EQ(Members(), std::vector<CObject*>{b});
}

TEST_F(CListTest, DisposeItemsDisposesMembersAndShrinks) {
  int disposed = 0;
  for (int i = 0; i < 7; ++i) {
    auto* m = new Member;
    m->disposed = &disposed;
    list->Append(m);
  }
  recorder->changes.clear();
  list->DisposeItems();
  EXPECT_EQ(disposed, 7);
  EXPECT_TRUE(list->IsEmpty());
  EXPECT_EQ(list->slots, 3);
  ASSERT_EQ(recorder->changes.size(), 7u);
  EXPECT_EQ(recorder->changes[6], (Change{list, reasonItemDeleted, {7}}));

  // The list itself does not own its members.
  auto* m = new Member;
  m->disposed = &disposed;
  list->Append(m);
  // Also sets list to null, so TearDown does not dispose it a second time.
  __ForgetObject(list);
  EXPECT_EQ(disposed, 7);
  m->Dispose();
}

TEST_F(CListTest, DisposeAllDisposesTheListToo) {
  int32_t blocks = TBLiveBlocks();
  auto* other = new CList;
  other->IList();
  int disposed = 0;
  auto* m = new Member;
  m->disposed = &disposed;
  other->Add(m);
  other->DisposeAll();
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(TBLiveBlocks(), blocks);
}

TEST_F(CListTest, CopySharesMembersButNotSlots) {
  Fill({a, b});
  auto* copy = static_cast<CList*>(list->Copy());
  // hObjects is the hItems handle under another type. The copy needs it set to its own handle;
  // with the source's, the Remove below would act on the members of list.
  EXPECT_EQ(copy->hObjects, reinterpret_cast<CObject***>(copy->hItems));
  EXPECT_NE(copy->hItems, list->hItems);
  copy->Remove(a);
  EXPECT_EQ(Members(), (std::vector<CObject*>{a, b}));
  EXPECT_EQ(copy->FirstItem(), b);
  copy->Dispose();
}

}  // namespace
