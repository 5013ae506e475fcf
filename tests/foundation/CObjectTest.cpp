/*
 * Tests what CObject gives every class: a registered class record, zero-filled storage, byte
 * copies, failure on lack of memory, and disposal through a variable. Two classes are registered
 * at program start for this, CSample with fields of several kinds and CLongName with an oversized
 * name. The tests then create, copy and dispose objects and compare their contents, the assertions
 * shown, or the count of live memory blocks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "foundation/CList.h"
#include "foundation/CRunArray.h"
#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"

// A class with fields of several kinds, registered like every other class.
class CSample : public CObject {
  DECLARE_CLASS(CSample)

 public:
  int32_t number;
  double real;
  CObject* link;
  char text[21];
};
REGISTER_CLASS(CSample, CObject);

// A class whose registered name is longer than a length-prefixed string.
class CLongName : public CObject {
 public:
  static MetaInfo _classInfo;
  const MetaInfo* _getClassInfo() const override { return &_classInfo; }
};
// Must stay above the record: statics of one source file are constructed in order, and the
// record's constructor takes a pointer into this string. It has 301 characters.
static const std::string kLongName = "C" + std::string(300, 'x');
MetaInfo CLongName::_classInfo(kLongName.c_str(), int32_t(sizeof(CLongName)), &CObject::_classInfo, nullptr);

namespace {

TEST(CObject, RegistryChainAndMembership) {
  int count = 0;
  for (MetaInfo* m = MetaInfo::g_head_info; m; m = m->next) ++count;
  EXPECT_EQ(count, MetaInfo::sNumClasses);
  EXPECT_EQ(CList::_classInfo.base[0], &CCluster::_classInfo);
  EXPECT_EQ(CObject::_classInfo.base[0], nullptr);

  // Membership counts the class itself and its ancestors, but never goes downwards: a CList is a
  // CArray, a CArray is no CList. A null record is a member of nothing.
  struct Case {
    const MetaInfo* record;
    const MetaInfo* wanted;
    bool member;
  } cases[] = {
      {&CArray::_classInfo, &CArray::_classInfo, true},
      {&CList::_classInfo, &CArray::_classInfo, true},
      {&CRunArray::_classInfo, &CCollaborator::_classInfo, true},
      {&CArray::_classInfo, &CList::_classInfo, false},
      {&CRunArray::_classInfo, &CCluster::_classInfo, false},
      {nullptr, &CObject::_classInfo, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MetaInfo::Member(c.record, c.wanted), c.member);

  CList* list = new CList;
  list->IList();
  EXPECT_TRUE(member(list, CCollection));
  EXPECT_FALSE(member(list, CRunArray));
  list->Dispose();
}

TEST(CObject, FactoryAndClassName) {
  CObject* made = CSample::_classInfo.factory();
  Str255 name;
  made->GetClassName(name);
  EXPECT_EQ(PText(name), "CSample");
  EXPECT_EQ(made->_getClassInfo()->instanceSize, int32_t(sizeof(CSample)));
  EXPECT_TRUE(made->Lock(false));
  made->Dispose();

  CLongName* longName = new CLongName;
  longName->GetClassName(name);
  // The first byte of a Str255 holds the length, so the 301 characters are cut to the 255 it can
  // express.
  EXPECT_EQ(name[0], 255);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), 255), kLongName.substr(0, 255));
  longName->Dispose();
}

// Storage reads zero before any initializer, even where it held data.
TEST(CObject, NewObjectsAreZeroFilled) {
  // The first round leaves nonzero bytes behind in a freed block, which the second round's object
  // may be given again.
  for (int round = 0; round < 2; ++round) {
    CSample* sample = new CSample;
    EXPECT_EQ(sample->number, 0);
    EXPECT_EQ(sample->real, 0.0);
    EXPECT_EQ(sample->link, nullptr);
    EXPECT_EQ(std::string(sample->text), "");
    sample->number = -1;
    sample->real = 2.5;
    std::memset(sample->text, 'z', 20);
    sample->Dispose();
  }
}

TEST(CObject, CopyIsAnIndependentByteCopy) {
  CSample* sample = new CSample;
  sample->number = 42;
  // After copying, the copy's link still points at sample and not at the copy, since the bytes are
  // taken over unchanged.
  sample->link = sample;
  std::strcpy(sample->text, "copied");
  auto* copy = static_cast<CSample*>(sample->Copy());
  ASSERT_NE(copy, sample);
  EXPECT_EQ(std::memcmp(static_cast<void*>(copy), static_cast<void*>(sample), sizeof(CSample)), 0);
  EXPECT_TRUE(member(copy, CSample));
  copy->number = 7;
  EXPECT_EQ(sample->number, 42);
  copy->Dispose();
  sample->Dispose();
}

// A class that forgot to declare itself is still copied whole, after the
// assertion.
TEST(CObject, CopyOfAnUndeclaredClassIsReported) {
  struct Undeclared : CObject {
    char payload[64];
  };
  // Undeclared inherits CObject's _getClassInfo, so its record knows nothing of payload. Checking
  // the last payload byte shows that the copy was not cut to the size in that record.
  auto* object = new Undeclared;
  std::memset(object->payload, 'p', sizeof object->payload);
  auto* copy = static_cast<Undeclared*>(object->Copy());
  EXPECT_EQ(copy->payload[63], 'p');
  EXPECT_EQ(ScriptedAlerts::log.size(), 1u);
  copy->Dispose();
  object->Dispose();
}

TEST(CObject, AllocationFailsWith108) {
  int32_t blocks = TBLiveBlocks();
  CSample* sample = new CSample;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Armed anew in each round, once for operator new and once for Copy. Both must raise
    // memFullErr and leave no block behind, which the count at the end confirms.
    TBFailAllocations(0, 1);
    int16_t caught = 0;
    TRY {
      if (attempt == 0)
        new CSample;
      else
        sample->Copy();
    }
    CATCH(code) { caught = code; }
    ENDTRY
    EXPECT_EQ(caught, memFullErr);
    EXPECT_EQ(gLastError, memFullErr);
  }
  sample->Dispose();
  EXPECT_EQ(TBLiveBlocks(), blocks);
}

CObject* gSeenAtDisposal;

// Remembers what its variable held when it was disposed.
struct Watched : CObject {
  CObject** variable;
  void Dispose() override {
    gSeenAtDisposal = *variable;
    CObject::Dispose();
  }
};

TEST(CObject, ForgetObjectClearsTheVariableBeforeDisposing) {
  CObject* held = nullptr;
  __ForgetObject(held);  // null: nothing
  auto* watched = new Watched;
  watched->variable = &held;
  held = watched;
  // Starts as non-null, so the null expected at the end proves both that Dispose ran and that held
  // was already cleared by then.
  gSeenAtDisposal = watched;
  __ForgetObject(held);
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(gSeenAtDisposal, nullptr);
}

}  // namespace
