// The query objects of scripts: "FileManager.QelFileManagerQuery" collects
// criteria and runs the file manager's GetFiles for every field;
// "FileManager.QelFileManagerQueryResults" owns the answer;
// "FileManager.QelFileManagerQueryResult" is one file of it. Each object's
// parent is the file manager.
#pragma once

#include <cstdint>

#include "core/com/component.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/file_manager.h"

namespace FileManager {

class CQelFileManagerQuery final
    : public Component<CQelFileManagerQuery, DIQelFileManagerQuery, IQelHasParent, IQelHasParentInit>,
      public IQelHasParentImpl {
 public:
  CQelFileManagerQuery() = default;
  ~CQelFileManagerQuery() override;

  HRESULT GetParentObject(IUnknown** parent) override;
  HRESULT GetGuid(char16_t** text) override;
  HRESULT SetGuid(const char16_t* text) override;
  HRESULT GetVersion(char16_t** text) override;
  HRESULT SetVersion(const char16_t* text) override;
  HRESULT GetCategory(char16_t** text) override;
  HRESULT SetCategory(const char16_t* text) override;
  HRESULT GetName(char16_t** text) override;
  HRESULT SetName(const char16_t* text) override;
  HRESULT GetLanguage(char16_t** text) override;
  HRESULT SetLanguage(const char16_t* text) override;
  HRESULT GetCreator(char16_t** text) override;
  HRESULT SetCreator(const char16_t* text) override;
  HRESULT GetOwner(char16_t** text) override;
  HRESULT SetOwner(const char16_t* text) override;
  HRESULT GetDate(char16_t** text) override;
  HRESULT SetDate(const char16_t* text) override;
  // Fails unless the parent is a file manager.
  HRESULT Execute(DIQelFileManagerQueryResults** results) override;
  HRESULT Reset() override;

  using IQelHasParentImpl::GetParent;

 private:
  HRESULT GetText(FileQueryField field, char16_t** text);
  HRESULT SetText(FileQueryField field, const char16_t* text);

  std::uint32_t m_mask = 0;
  FileQueryRecord m_criteria;  // owns its texts
  std::int32_t m_date = 0;
};

class CQelFileManagerQueryResults final
    : public Component<CQelFileManagerQueryResults, DIQelFileManagerQueryResults, IQelHasParent,
                       IQelHasParentInit>,
      public IQelHasParentImpl {
 public:
  CQelFileManagerQueryResults() = default;

  HRESULT GetParentObject(IUnknown** parent) override;
  HRESULT GetCount(std::uint32_t* count) override;
  HRESULT GetItem(std::uint32_t index, DIQelFileManagerQueryResult** result) override;
  HRESULT GetEnumerator(IUnknown** enumerator) override;
  HRESULT GetDate(char16_t** text) override;

  using IQelHasParentImpl::GetParent;

  // The records of one GetFiles call, and its query time.
  FileQueryResults& Records() { return m_records; }
  void SetDate(std::int32_t date) { m_date = date; }

 private:
  FileQueryResults m_records;
  std::int32_t m_date = 0;
};

// One file of a result list. It keeps its own copy of the record, so it stays
// valid whatever becomes of the list.
class CQelFileManagerQueryResult final
    : public Component<CQelFileManagerQueryResult, DIQelFileManagerQueryResult, IQelHasParent,
                       IQelHasParentInit>,
      public IQelHasParentImpl {
 public:
  CQelFileManagerQueryResult() = default;
  ~CQelFileManagerQueryResult() override;

  HRESULT GetParentObject(IUnknown** parent) override;
  HRESULT GetGuid(char16_t** text) override;
  HRESULT GetVersion(char16_t** text) override;
  HRESULT GetCategory(char16_t** text) override;
  HRESULT GetName(char16_t** text) override;
  HRESULT GetLanguage(char16_t** text) override;
  HRESULT GetCreator(char16_t** text) override;
  HRESULT GetOwner(char16_t** text) override;
  HRESULT GetPath(char16_t** text) override;
  HRESULT GetSize(std::uint32_t* size) override;
  HRESULT GetModified(char16_t** text) override;
  HRESULT GetStatus(std::int32_t* status) override;

  using IQelHasParentImpl::GetParent;

  // Copies the record's fields and texts.
  void SetRecord(const FileQueryRecord& record);

 private:
  HRESULT GetText(FileQueryField field, char16_t** text);
  HRESULT GetTime(FileQueryField field, char16_t** text);

  FileQueryRecord m_record;  // owns its texts
};

}  // namespace FileManager
