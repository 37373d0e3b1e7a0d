// The calls that a module sees while subscriptions come and go, in both servers' orders, and what is stored.
#include "cimserver/indications/subscriptions.h"

#include "alert_module.h"
#include "cimserver/broker/names.h"
#include "cimserver/broker/principal.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>

using namespace cimserver;
using Kind = Subscription_Kind;
using Calls = std::vector<std::string>;

namespace
{

const std::string query = "SELECT * FROM TST_Event";
const std::string by_class = query + " TST_Event|root/zemlar:TST_Alert";
const std::string nameless = query + " |root/zemlar:";

Value text(const std::string& value) { return {CMPI_string, value}; }

std::string text_of(const Instance& instance, const char* property)
{
    return std::get<std::string>(find_named(instance.properties, property)->value.content);
}

Instance filter(const std::string& name, const std::string& its_query = query, const std::string& language = "WQL")
{
    return {{"", "", "CIM_IndicationFilter", {{"Name", text(name)}}},
            {{"Query", text(its_query)}, {"QueryLanguage", text(language)}}};
}

Instance destination(const std::string& name, const std::string& url = "http://127.0.0.1:1/")
{
    return {{"", "", "CIM_ListenerDestinationCIMXML", {{"Name", text(name)}}}, {{"Destination", text(url)}}};
}

Instance subscription(const Object_Path& its_filter, const Object_Path& handler)
{
    const auto reference = [](const Object_Path& path) { return Value{CMPI_ref, std::make_shared<const Object_Path>(path)}; };
    return {{"", "", "CIM_IndicationSubscription", {{"Filter", reference(its_filter)}, {"Handler", reference(handler)}}}, {}};
}

class subscriptions : public testing::Test
{
protected:
    std::string folder = testing::TempDir() + "subscriptions-" + std::to_string(getpid());
    Module module{ALERT_MODULE};
    test::Recorded_Calls& recorded = *reinterpret_cast<test::Recorded_Calls* (*)()>(dlsym(RTLD_DEFAULT, "recorded_calls"))();
    Delivery delivery{Delivery_Limits{}};
    std::unique_ptr<Subscription_Store> store;
    std::unique_ptr<Subscriptions> under_test;

    void SetUp() override { recorded = {}; }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void start(Indication_Order order)
    {
        under_test.reset();
        store.reset();
        store = std::make_unique<Subscription_Store>(folder);
        under_test = std::make_unique<Subscriptions>(module, delivery, order, store.get());
        under_test->restore();
    }

    Object_Path create(Kind kind, const Instance& instance) { return under_test->create(kind, instance); }

    Object_Path subscribe(const std::string& name)
    {
        const Principal_Scope user("alice");
        const Object_Path its_filter = create(Kind::filter, filter(name));
        return create(Kind::subscription, subscription(its_filter, create(Kind::destination, destination(name))));
    }

    // The CIM status of a refusal, 0 without one.
    int refusal(Kind kind, const Instance& instance)
    {
        try
        {
            under_test->create(kind, instance);
            return 0;
        }
        catch (const Cim_Error& error)
        {
            return error.code();
        }
    }

    Calls calls() { return std::exchange(recorded.calls, {}); }
};

} // namespace

TEST_F(subscriptions, are_told_to_the_module_in_the_order_of_sfcb)
{
    start(Indication_Order::sfcb);
    const Object_Path first = subscribe("a");
    EXPECT_EQ(calls(),
              Calls({"authorize " + by_class + " alice", "poll " + by_class, "activate " + by_class + " first", "enable"}));
    const Object_Path second = subscribe("b");
    EXPECT_EQ(calls(), Calls({"authorize " + by_class + " alice", "poll " + by_class, "activate " + by_class}));
    under_test->remove(Kind::subscription, first);
    EXPECT_EQ(calls(), Calls({"deactivate " + nameless}));
    under_test->remove(Kind::subscription, second);
    EXPECT_EQ(calls(), Calls({"disable", "deactivate " + nameless + " last"}));
}

TEST_F(subscriptions, are_told_to_the_module_in_the_order_of_open_pegasus)
{
    start(Indication_Order::open_pegasus);
    const Object_Path first = subscribe("a");
    EXPECT_EQ(calls(), Calls({"activate " + by_class + " first", "enable"}));
    const Object_Path second = subscribe("b");
    EXPECT_EQ(calls(), Calls({"activate " + by_class}));

    start(Indication_Order::open_pegasus); // a restart
    EXPECT_EQ(calls(), Calls({"activate " + by_class + " first", "activate " + by_class, "enable"}));

    under_test->remove(Kind::subscription, first);
    under_test->remove(Kind::subscription, second);
    EXPECT_EQ(calls(), Calls({"deactivate " + by_class, "deactivate " + by_class + " last", "disable"}));

    subscribe("c");
    calls();
    under_test->stop();
    EXPECT_EQ(calls(), Calls({"deactivate " + by_class + " last", "disable"}));
    EXPECT_EQ(under_test->list(Kind::subscription).size(), 1U) << "a stop deletes nothing";
}

TEST_F(subscriptions, leave_nothing_behind_when_the_module_refuses)
{
    start(Indication_Order::sfcb);
    const Object_Path its_filter = create(Kind::filter, filter("a"));
    const Instance wanted = subscription(its_filter, create(Kind::destination, destination("a")));
    const std::pair<const char*, Calls> rows[] = {
        {"authorize", {"authorize " + by_class + " root"}},
        {"activate", {"authorize " + by_class + " root", "poll " + by_class, "activate " + by_class + " first"}},
        {"enable",
         {"authorize " + by_class + " root", "poll " + by_class, "activate " + by_class + " first", "enable",
          "deactivate " + nameless + " last"}},
    };
    for (const auto& [failing, seen] : rows)
    {
        recorded.failing = failing;
        EXPECT_EQ(refusal(Kind::subscription, wanted), CIM_ERR_FAILED) << failing;
        EXPECT_EQ(calls(), seen);
        EXPECT_TRUE(under_test->list(Kind::subscription).empty());
    }
    recorded.failing = "poll"; // the answer does not count
    EXPECT_EQ(refusal(Kind::subscription, wanted), 0);

    recorded.failing = "enable"; // at a restart it stays off, until somebody subscribes again
    start(Indication_Order::open_pegasus);
    EXPECT_EQ(under_test->list(Kind::subscription).size(), 1U);
    recorded = {};
    subscribe("b");
    EXPECT_EQ(calls(), Calls({"activate " + by_class, "enable"}));
}

TEST_F(subscriptions, are_refused_when_they_make_no_sense)
{
    start(Indication_Order::open_pegasus);
    const Object_Path its_filter = create(Kind::filter, filter("a"));
    const Object_Path handler = create(Kind::destination, destination("a"));
    EXPECT_EQ(refusal(Kind::filter, filter("a")), CIM_ERR_ALREADY_EXISTS);
    EXPECT_EQ(refusal(Kind::filter, filter("")), CIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(refusal(Kind::filter, filter("b", "SELECT * FROM TST_Disk")), CIM_ERR_INVALID_QUERY);
    EXPECT_EQ(refusal(Kind::filter, filter("b", "SELECT * FROM TST_Unknown")), CIM_ERR_INVALID_QUERY);
    EXPECT_EQ(refusal(Kind::filter, filter("b", "")), CIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(refusal(Kind::filter, filter("b", query, "SQL")), CIM_ERR_QUERY_LANGUAGE_NOT_SUPPORTED);
    EXPECT_EQ(refusal(Kind::filter, filter("b", query, "DMTF:CQL")), 0);
    Instance large = filter("c");
    large.properties.push_back({"Caption", text(std::string(9000, 'x'))});
    EXPECT_EQ(refusal(Kind::filter, large), CIM_ERR_INVALID_PARAMETER);

    Instance elsewhere = filter("c");
    elsewhere.properties.push_back({"SourceNamespace", text("root/cimv2")});
    EXPECT_EQ(refusal(Kind::filter, elsewhere), CIM_ERR_INVALID_PARAMETER);

    for (const char* url : {"", "127.0.0.1", "ftp://host/", "http://", "http://user:pass@host/", "http://ho st/",
                            "http://h\xC3\xB6st/", "file:///etc/passwd", "http:/x", "https"})
        EXPECT_EQ(refusal(Kind::destination, destination("b", url)), CIM_ERR_INVALID_PARAMETER) << url;
    EXPECT_EQ(refusal(Kind::destination, destination("b", "HTTPS://[::1]:5989/listener?x")), 0);

    Object_Path nowhere = its_filter;
    find_named(nowhere.keys, "Name")->value = text("z");
    EXPECT_EQ(refusal(Kind::subscription, subscription(nowhere, handler)), CIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(refusal(Kind::subscription, subscription(its_filter, its_filter)), CIM_ERR_INVALID_PARAMETER);
    for (const char* policy : {"OnFatalErrorPolicy", "RepeatNotificationPolicy", "SubscriptionState"})
    {
        Instance wanted = subscription(its_filter, handler);
        wanted.properties.push_back({policy, {CMPI_uint16, std::uint64_t{3}}});
        EXPECT_EQ(refusal(Kind::subscription, wanted), CIM_ERR_NOT_SUPPORTED) << policy;
    }
    Instance short_lived = subscription(its_filter, handler);
    short_lived.properties.push_back({"SubscriptionDuration", {CMPI_uint64, std::uint64_t{60}}});
    EXPECT_EQ(refusal(Kind::subscription, short_lived), CIM_ERR_NOT_SUPPORTED);

    Object_Path by_superclass = handler;
    by_superclass.class_name = "cim_listenerDestination";
    by_superclass.host = "somewhere";
    EXPECT_EQ(refusal(Kind::subscription, subscription(its_filter, by_superclass)), 0);
    EXPECT_EQ(refusal(Kind::subscription, subscription(its_filter, handler)), CIM_ERR_ALREADY_EXISTS);
    for (const auto& [kind, used] : {std::pair(Kind::filter, its_filter), std::pair(Kind::destination, handler)})
        EXPECT_THROW(under_test->remove(kind, used), Cim_Error);
    EXPECT_EQ(under_test->list(Kind::filter).size(), 2U);
}

TEST_F(subscriptions, are_not_lost_and_a_damaged_file_is_left_alone)
{
    start(Indication_Order::sfcb);
    Instance rich = filter("\"quoted\\\" \xC3\xA9");
    rich.properties.push_back({"ElementName", text("<&>")});
    const Value source = text("ROOT/zemlar");
    rich.properties.push_back(
        {"SourceNamespaces", {static_cast<CMPIType>(CMPI_string | CMPI_ARRAY), std::vector<Value>{source}}});
    const Object_Path its_filter = create(Kind::filter, rich);
    create(Kind::subscription, subscription(its_filter, create(Kind::destination, destination("d"))));
    const auto before = under_test->list(Kind::subscription);
    const std::string file = store->file();
    EXPECT_THROW(Subscription_Store second(folder), std::runtime_error) << "two servers on one folder";

    start(Indication_Order::sfcb);
    const auto filters = under_test->list(Kind::filter);
    ASSERT_EQ(filters.size(), 1U);
    EXPECT_EQ(text_of(filters[0], "Name"), "\"quoted\\\" \xC3\xA9");
    EXPECT_EQ(text_of(filters[0], "ElementName"), "<&>");
    const auto destinations = under_test->list(Kind::destination);
    EXPECT_EQ(std::get<std::uint64_t>(find_named(destinations[0].properties, "PersistenceType")->value.content), 2U);
    const std::string start_time = text_of(before[0], "SubscriptionStartTime");
    EXPECT_EQ(start_time.size(), 25U);
    EXPECT_EQ(text_of(under_test->list(Kind::subscription)[0], "SubscriptionStartTime"), start_time);

    const std::string sound = read_private_file(file, 1 << 20);
    const std::string spoilt[] = {
        "",
        sound.substr(0, sound.size() / 2),
        "[]",
        "{\"version\": 2, \"filters\": [], \"destinations\": [], \"subscriptions\": []}",
        "{\"version\": 1, \"filters\": [], \"destinations\": [{\"Name\": 5}], \"subscriptions\": []}",
        "{\"version\": 1, \"filters\": [], \"destinations\": [{\"Name\": null}], \"subscriptions\": []}",
        "{\"version\": 1, \"filters\": [5], \"destinations\": [], \"subscriptions\": []}",
        "{\"version\": 1, \"filters\": [{\"Colour\": \"red\"}], \"destinations\": [], \"subscriptions\": []}",
        std::string(100000, '['),
    };
    for (const std::string& content : spoilt)
    {
        write_private_file(file, content);
        try
        {
            start(Indication_Order::sfcb);
            ADD_FAILURE() << content;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(file + " is damaged"), std::string::npos) << error.what();
        }
        EXPECT_EQ(read_private_file(file, 1 << 20), content);
    }
}
