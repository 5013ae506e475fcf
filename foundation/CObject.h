// The root class and the class registry.
//
// Objects are built in two phases: `new` (zero-filled storage, then the
// constructor), then the initializer `I<Name>`. `Dispose` ends an object.
// Each class declares itself with DECLARE_CLASS in its body and registers
// with REGISTER_CLASS(Name, Base) in its source file.
#pragma once

#include <cstddef>
#include <type_traits>

#include "toolbox/memory/MacTypes.h"

class CObject;

struct MetaInfo {
  MetaInfo* next;
  const MetaInfo* base[4];  // base[0]: the direct base class; others null
  CObject* (*factory)();
  const char* name;
  int32_t instanceSize;

  static MetaInfo* g_head_info;
  static int16_t sNumClasses;

  // Registers this record at the head of the chain.
  MetaInfo(const char* className, int32_t size, const MetaInfo* baseClass, CObject* (*make)());

  static Boolean Member(const MetaInfo* record, const MetaInfo* wanted);
};

#define DECLARE_CLASS(Name)                                            \
 public:                                                               \
  static MetaInfo _classInfo;                                          \
  static CObject* _new();                                              \
  const MetaInfo* _getClassInfo() const override { return &_classInfo; } \
                                                                       \
 private:

#define REGISTER_CLASS(Name, Base)                                              \
  CObject* Name::_new() {                                                       \
    if constexpr (std::is_abstract_v<Name>)                                     \
      return nullptr;                                                           \
    else                                                                        \
      return new Name;                                                          \
  }                                                                             \
  MetaInfo Name::_classInfo(#Name, int32_t(sizeof(Name)), &Base::_classInfo, &Name::_new)

// True when the object is of the class or derived from it.
#define member(object, Class) MetaInfo::Member((object)->_getClassInfo(), &Class::_classInfo)

class CObject {
 public:
  static MetaInfo _classInfo;
  static CObject* _new();

  CObject() = default;
  virtual const MetaInfo* _getClassInfo() const { return &_classInfo; }
  virtual ~CObject() = default;
  virtual void Dispose();
  virtual CObject* Copy();
  virtual Boolean Lock(Boolean lock);
  virtual void SubclassResponsibility() {}
  virtual void GetClassName(Str255 out) const;

  // Zero-filled storage; fails with -108 when memory runs out.
  static void* operator new(size_t size);
  static void operator delete(void* p);

 protected:
  // Copies are made by Copy() only.
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Clears the variable, then disposes the object it held.
template <typename T>
void __ForgetObject(T*& object) {
  if (object) {
    T* old = object;
    object = nullptr;
    old->Dispose();
  }
}
