// Connecting natively: the provider form of connection strings and libpq's own, credentials from
// the Open call, and every way a connection can fail (wrong password, dead port, a host that
// never answers, a server lost under an open connection), each a ComError with libpq's or the
// server's own words instead of a hang or a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>

#include "data/DbConnection.h"
#include "data/DbRecordset.h"
#include "data/ado/ComError.h"
#include "data/ado/Connection.h"
#include "data/ado/ConnectionString.h"
#include "data/ado/Recordset.h"
#include "data/ado/postgresql/PgProvider.h"
#include "tests/data/odbc/OdbcServers.h"
#include "tests/support/data/ServerFaults.h"
#include "tests/support/data/TestDatabases.h"

using namespace ado;

namespace {

std::string Native(const std::string& host, int port, const std::string& extra = {}) {
  return "Provider=PostgreSQL;Host=" + host + ";Port=" + std::to_string(port) +
         ";Database=testdb;User ID=tester;Password=secret" + extra;
}

std::map<std::string, std::string> Parameters(const std::string& text, const std::string& user = {},
                                              const std::string& password = {}) {
  bool uri = false;
  std::map<std::string, std::string> map;
  for (const auto& [k, v] : postgresql::LibpqParameters(ConnectionString::Parse(text), user, password, uri)) map[k] = v;
  if (uri) map["<uri>"] = "yes";
  return map;
}

std::string Shared() {
  const char* pg = std::getenv("QELVO_TEST_PG");
  return pg && *pg ? NativePostgresString(pg) : std::string();
}

}  // namespace

TEST(PgConnectionString, ProviderKeywordsBecomeLibpqKeywordsWithSafeDefaults) {
  auto p = Parameters(
      "Provider=PostgreSQL;Server=db.example;Port=6543;Initial Catalog=sales;UID=ann;PWD=x;"
      "sslmode=require;Persist Security Info=False");
  EXPECT_EQ(p["host"], "db.example");
  EXPECT_EQ(p["port"], "6543");
  EXPECT_EQ(p["dbname"], "sales");
  EXPECT_EQ(p["user"], "ann");
  EXPECT_EQ(p["password"], "x");
  EXPECT_EQ(p["sslmode"], "require");
  // Always UTF-8, and a host that never answers gives up.
  EXPECT_EQ(p["client_encoding"], "UTF8");
  EXPECT_EQ(p["connect_timeout"], "5");
  EXPECT_EQ(Parameters("Host=h;Connect Timeout=2")["connect_timeout"], "2");
  EXPECT_EQ(Parameters("Host=h;client_encoding=LATIN1")["client_encoding"], "UTF8");
  // The Open call's credentials stand for the string's.
  auto q = Parameters("Host=h;User ID=ann;Password=old", "bob", "new");
  EXPECT_EQ(q["user"], "bob");
  EXPECT_EQ(q["password"], "new");
  // A URI goes to libpq whole; named keywords still apply after it.
  auto u = Parameters("Provider=PostgreSQL;URI=postgresql://me@h:1/db;Password=p");
  EXPECT_EQ(u["dbname"], "postgresql://me@h:1/db");
  EXPECT_EQ(u["password"], "p");
  EXPECT_EQ(u["<uri>"], "yes");
  EXPECT_EQ(Parameters("Data Source=postgres://h/db")["<uri>"], "yes");
  try {
    Parameters("Host=h;Colour=blue");
    ADD_FAILURE() << "an unknown keyword was accepted";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_FAIL);
    EXPECT_NE(e.Description().find("Colour"), std::string::npos) << e.Description();
  }
}

class PgConnect : public testing::Test {
 protected:
  void SetUp() override {
    if (Shared().empty()) GTEST_SKIP() << "needs the test command's PostgreSQL server (QELVO_TEST_PG)";
  }
};

TEST_F(PgConnect, TheProviderFormAUriAndTheOpenCredentialsConnect) {
  int port = SharedPostgresPort();
  for (const std::string& text :
       {Native("127.0.0.1", port),
        "Provider=PostgreSQL;URI=postgresql://tester:secret@127.0.0.1:" + std::to_string(port) + "/testdb"}) {
    DbConnection connection;
    connection.Open(text, "", "");
    EXPECT_EQ(connection.QuerySingleField("SELECT current_user"), "tester");
    EXPECT_EQ(connection.QuerySingleField("SHOW client_encoding"), "UTF8");
  }
  ConnectionPtr c;
  c.CreateInstance();
  c->Open("Provider=PostgreSQL;Host=127.0.0.1;Port=" + std::to_string(port) + ";Database=testdb", "tester", "secret");
  EXPECT_EQ(c->GetState(), adStateOpen);
}

TEST_F(PgConnect, WrongPasswordDeadPortAndSilentHostAreRefusedWithLibpqText) {
  int port = SharedPostgresPort();
  Refusal wrong = ExpectRefused(Native("127.0.0.1", port), "tester", "wrong");
  EXPECT_EQ(wrong.code, E_FAIL);
  EXPECT_EQ(wrong.source, "PostgreSQL");
  EXPECT_NE(wrong.description.find("password authentication failed"), std::string::npos) << wrong.description;

  Refusal dead = ExpectRefused(Native("127.0.0.1", ClosedPort()));
  EXPECT_EQ(dead.code, E_FAIL);
  EXPECT_NE(dead.description.find("refused"), std::string::npos) << dead.description;

  SilentPort silent;
  ASSERT_GT(silent.Port(), 0);
  Refusal slow = ExpectRefused(Native("127.0.0.1", silent.Port(), ";Connect Timeout=2"));
  EXPECT_EQ(slow.code, E_FAIL);
  EXPECT_NE(slow.description.find("timeout"), std::string::npos) << slow.description;
  EXPECT_GE(slow.seconds, 1.5) << "the refusal came from the timeout, not from the port";
  EXPECT_LT(slow.seconds, 10.0);

  MutePort mute(20);
  Refusal quiet = ExpectRefused(Native("127.0.0.1", mute.Port(), ";Connect Timeout=2"));
  EXPECT_EQ(quiet.code, E_FAIL);
  EXPECT_LT(quiet.seconds, 10.0) << "a server that never speaks must not hold the program";
}

TEST(PgServerLoss, CallsFailCleanlyWhileTheServerIsDownAndReOpenWorksAfterwards) {
  OwnServers server("pg");
  QELVO_OWN_SERVER(server)
  ExpectServerLossAndReOpen(
      NativePostgresString(server.ConnectionString()), "qp_loss", [&] { return server.Stop(); },
      [&] { return server.Resume(); });
}

TEST(PgServerLoss, AStreamingWalkLosesItsServerWithAnError) {
  OwnServers server("pg");
  QELVO_OWN_SERVER(server)
  ConnectionPtr connection;
  connection.CreateInstance();
  connection->Open(NativePostgresString(server.ConnectionString()), "", "");
  RecordsetPtr rows;
  rows.CreateInstance();
  rows->PutCursorLocation(adUseServer);  // rows come as they are walked
  rows->Open("SELECT i, repeat('x', 100) FROM generate_series(1, 3000000) AS i", connection, adOpenForwardOnly,
             adLockReadOnly, adCmdText);
  EXPECT_EQ(rows->GetCollect(0L).ToText(), "1");
  ASSERT_TRUE(server.Stop());
  long walked = 0;
  bool failed = false;
  try {
    for (; !rows->GetEOF() && walked < 3000000; ++walked) rows->MoveNext();
  } catch (const ComError& e) {
    failed = true;
    EXPECT_FALSE(e.Description().empty());
  }
  EXPECT_TRUE(failed) << "the walk ended normally after " << walked << " rows";
  EXPECT_LT(walked, 3000000);
  rows->Close();
  ASSERT_TRUE(server.Resume());
  ConnectionPtr again;
  again.CreateInstance();
  again->Open(NativePostgresString(server.ConnectionString()), "", "");
  EXPECT_EQ(again->GetState(), adStateOpen);
}

TEST_F(PgConnect, TlsIsAskedForInLibpqsWordsOrTheProviders) {
  const int port = SharedPostgresPort();
  EXPECT_EQ(Parameters(Native("h", 1, ";SSL Mode=verify-full;sslrootcert=/etc/ca.pem"))["sslmode"], "verify-full");
  // The test server has no TLS: preferring it still connects, requiring it is refused in libpq's
  // words, and a mode libpq does not know is named.
  DbConnection preferred;
  preferred.Open(Native("127.0.0.1", port, ";SSL Mode=prefer"), "", "");
  EXPECT_EQ(preferred.QuerySingleField("SELECT 1"), "1");
  Refusal required = ExpectRefused(Native("127.0.0.1", port, ";sslmode=require"));
  EXPECT_EQ(required.code, E_FAIL);
  EXPECT_NE(required.description.find("SSL"), std::string::npos) << required.description;
  Refusal unknown = ExpectRefused(Native("127.0.0.1", port, ";SSL Mode=sometimes"));
  EXPECT_NE(unknown.description.find("sometimes"), std::string::npos) << unknown.description;
}
