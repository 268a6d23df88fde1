#pragma once
// One transaction of the project document's connection for a change of the
// project tree: rolled back, with the datasets the work touched read again,
// unless committed. Edits still pending in those datasets are cancelled first.

#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"

#include <exception>
#include <utility>
#include <vector>

namespace kelvo::document {

class TTransazioneDocumento {
public:
    TTransazioneDocumento(TDocument &d, std::vector<db::TDataSet *> dataSets)
        : d_(d), dataSets_(std::move(dataSets))
    {
        d_.Connection.BeginTrans();
    }
    TTransazioneDocumento(const TTransazioneDocumento &) = delete;
    TTransazioneDocumento &operator=(const TTransazioneDocumento &) = delete;
    ~TTransazioneDocumento()
    {
        if (done_) return;
        try {
            for (db::TDataSet *ds : dataSets_)
                if (ds->State() == db::dsEdit || ds->State() == db::dsInsert) ds->Cancel();
            if (d_.Connection.InTransaction()) d_.Connection.RollbackTrans();
            for (db::TDataSet *ds : dataSets_) db::RequeryDataSet(*ds);
        } catch (const std::exception &) {
            // The caller sees the failure that started the rollback.
        }
    }
    void Commit()
    {
        d_.Connection.CommitTrans();
        done_ = true;
        d_.Connection.SetModified(true);
    }

private:
    TDocument &d_;
    std::vector<db::TDataSet *> dataSets_;
    bool done_ = false;
};

} // namespace kelvo::document
