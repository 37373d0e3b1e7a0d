"""Subscriptions and what listeners get: one that is well, and those that are dead, slow, or refuse."""

import json
import re
import socket
import ssl
import subprocess
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

import pytest
import pywbem
from conftest import TIMEOUT, TST_MODULE, code_of, wait_until, without_id

RED = pywbem.CIMInstanceName("TST_Box", {"Name": "red"})
INDICATION = Path(__file__).with_name("indication.xml").read_text(encoding="utf-8")
ALL = "SELECT * FROM TST_Alert"
TAKEN = (
    '<?xml version="1.0" encoding="utf-8" ?><CIM CIMVERSION="2.0" DTDVERSION="2.0"><MESSAGE ID="1" PROTOCOLVERSION="1.0">'
    '<SIMPLEEXPRSP><EXPMETHODRESPONSE NAME="ExportIndication">{}</EXPMETHODRESPONSE></SIMPLEEXPRSP></MESSAGE></CIM>'
)
ERROR = '<ERROR CODE="1" DESCRIPTION="no"/>'


class Listener:
    """Keeps what it gets. `answers` are given in turn: an HTTP status, "hang" until release(), "error"; then it takes all."""

    def __init__(self, answers=(), identity=None):
        self.bodies, self.headers = [], []
        self._answers = list(answers)
        self._released = threading.Event()
        listener = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"
            wbufsize = -1  # an answer leaves in one piece: no waiting for its acknowledgement

            def do_POST(self):
                listener._take(self)

            def log_message(self, *_):
                pass

        self._server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self._server.server_port}"
        if identity:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*identity)
            self._server.socket = context.wrap_socket(self._server.socket, server_side=True)
            self.url = self.url.replace("http:", "https:")
        threading.Thread(target=self._server.serve_forever, args=[0.02], daemon=True).start()

    def _take(self, request):
        self.headers.append(dict(request.headers))
        self.bodies.append(request.rfile.read(int(request.headers["Content-Length"])).decode())
        answer = self._answers.pop(0) if self._answers else 200
        if answer == "hang":
            self._released.wait(TIMEOUT)
        body = TAKEN.format(ERROR if answer == "error" else "").encode()
        try:
            request.send_response(answer if isinstance(answer, int) else 200)
            request.send_header("Content-Length", str(len(body)))
            request.end_headers()
            request.wfile.write(body)
        except OSError:
            pass  # the server did not wait

    @property
    def numbers(self):
        return [int(re.search(r'NAME="Number"[^>]*><VALUE>(\d+)<', body)[1]) for body in self.bodies]

    def release(self):
        self._released.set()

    def close(self):
        self.release()
        self._server.shutdown()
        self._server.server_close()


@pytest.fixture
def listen():
    listeners = []

    def make(*arguments, **keywords):
        listeners.append(Listener(*arguments, **keywords))
        return listeners[-1]

    yield make
    for listener in listeners:
        listener.close()


@pytest.fixture
def serve(start):
    """serve(options...): a server of the tests' module; retries come soon."""
    return lambda *options: start(
        "fc-hba", options=["--no-auth", "--delivery-pause", "0.2", *map(str, options)], module=TST_MODULE
    )


def interop_of(host):
    return pywbem.WBEMConnection(host.server.url, default_namespace="root/PG_InterOp")


def make(interop, class_name, **properties):
    return interop.CreateInstance(pywbem.CIMInstance(class_name, properties))


def subscribe(host, url, query=ALL, language="WQL"):
    interop = interop_of(host)
    event_filter = make(interop, "CIM_IndicationFilter", Name=url, Query=query, QueryLanguage=language)
    destination = make(interop, "CIM_ListenerDestinationCIMXML", Name=url, Destination=url)
    return make(interop, "CIM_IndicationSubscription", Filter=event_filter, Handler=destination)


def ring(host, times, text="now"):
    raised, _ = host.pywbem.InvokeMethod("Ring", RED, Times=pywbem.Uint32(times), Text=text)
    return raised


def free_port():
    with ThreadingHTTPServer(("127.0.0.1", 0), BaseHTTPRequestHandler) as server:
        return server.server_port


def test_subscription_manager_and_listener(serve):
    host = serve()
    received = []
    listener = pywbem.WBEMListener("127.0.0.1", free_port())
    listener.add_callback(lambda indication, _: received.append((indication["Number"], indication["Text"])))
    listener.start()
    try:
        url = f"http://127.0.0.1:{listener.http_port}"
        manager = pywbem.WBEMSubscriptionManager("test")
        server = manager.add_server(pywbem.WBEMServer(host.pywbem))

        def subscribe_with(owned):
            names = ("a name", None) if owned else (None, "a name")
            destination = manager.add_destination(server, url, owned, *names)
            event_filter = manager.add_filter(server, ["root/zemlar"], ALL, "WQL", owned, *names)
            return manager.add_subscriptions(server, event_filter.path, destination.path, owned)[0]

        def counts():
            lists = (manager.get_all_filters, manager.get_all_destinations, manager.get_all_subscriptions)
            return [len(instances(server)) for instances in lists]

        assert ring(host, 1) == 0, "nobody wants them yet"
        assert subscribe_with(owned=True)["SubscriptionState"] == 2
        assert ring(host, 3, "<&> \u00e9") == 3
        wait_until(lambda: len(received) == 3)
        assert received == [(n, "<&> \u00e9") for n in (1, 2, 3)]

        permanent = subscribe_with(owned=False)
        assert counts() == [2, 2, 2]
        assert len(manager.get_owned_subscriptions(server)) == 1
        assert code_of(manager.remove_filter, server, permanent["Filter"]) == 1, "it is in use"
        manager.remove_server(server)  # takes what it owns along
        server = manager.add_server(pywbem.WBEMServer(host.pywbem))
        assert counts() == [1, 1, 1]
        assert ring(host, 1) == 1
        wait_until(lambda: len(received) == 4)

        manager.remove_subscriptions(server, permanent.path)
        manager.remove_filter(server, permanent["Filter"])
        manager.remove_destinations(server, permanent["Handler"])
        assert counts() == [0, 0, 0]
        assert ring(host, 1) == 0
    finally:
        listener.stop()


def test_subscriptions_lead_from_filters_to_destinations_and_back(serve):
    interop = interop_of(serve())
    f, g = (make(interop, "CIM_IndicationFilter", Name=name, Query=ALL, QueryLanguage="WQL") for name in "fg")
    d, e = (make(interop, "cim_listenerdestinationCIMXML", NAME=name, Destination=f"http://[::1]:1/{name}") for name in "de")
    subscriptions = [make(interop, "CIM_IndicationSubscription", Filter=f, Handler=handler) for handler in (d, e)]
    make(interop, "CIM_IndicationSubscription", Filter=g, Handler=e)
    for source, filters, found in [
        (f, {}, [d, e]),
        (e, {}, [f, g]),
        (e, {"ResultClass": "CIM_ListenerDestination"}, []),
        (e, {"ResultClass": "CIM_IndicationFilter", "Role": "handler"}, [f, g]),
        (e, {"Role": "Filter"}, []),
        (f, {"ResultRole": "Filter"}, []),
        (f, {"AssocClass": "CIM_IndicationSubscription"}, [d, e]),
        (f, {"AssocClass": "CIM_Namespace"}, []),
    ]:
        assert [path["Name"] for path in interop.AssociatorNames(source, **filters)] == [path["Name"] for path in found], filters
        assert [instance["Name"] for instance in interop.Associators(source, **filters)] == [path["Name"] for path in found]
    assert [len(interop.ReferenceNames(path)) for path in (f, d)] == [2, 1]
    assert [len(instance) for instance in interop.References(f, PropertyList=["SubscriptionState"])] == [1, 1]
    d.classname = "CIM_ListenerDestination"
    assert len(interop.GetInstance(d)) == 13, "found by its superclass, with every property of its own class"
    assert interop.GetInstance(subscriptions[0])["SubscriptionState"] == 2
    for code, call in [
        (4, lambda: make(interop, "CIM_ListenerDestinationCIMXML", Name="x", PersistenceType="-1")),
        (4, lambda: interop.AssociatorNames(f, AssocClass="CIM_Nothing")),
        (6, lambda: interop.DeleteInstance(pywbem.CIMInstanceName(f.classname, {**f.keybindings, "Name": "x"}, namespace=f.namespace))),
        (7, lambda: make(interop, "CIM_ListenerDestination", Name="x")),
        (7, lambda: interop.ModifyInstance(pywbem.CIMInstance(f.classname, {"Query": ""}, path=f))),
    ]:
        assert code_of(call) == code


def filter_of(query, language="WQL", **properties):
    return "CIM_IndicationFilter", {"Query": query, "QueryLanguage": language, **properties}


def destination_of(url):
    return "CIM_ListenerDestinationCIMXML", {"Destination": url}


NO_URLS = ["", "127.0.0.1", "ftp://host/", "http://", "http://user:pass@host/", "http://ho st/", "http://h\u00f6st/", "file:///etc/passwd"]
REFUSED = [
    (filter_of("SELECT * FROM TST_Box"), 15),
    (filter_of("SELECT * FROM TST_Nothing"), 15),
    (filter_of("SELECT Colour FROM TST_Alert"), 15),
    (filter_of(""), 4),
    (filter_of(ALL, "SQL"), 14),
    (filter_of(ALL, Caption="x" * 9000), 4),
    (filter_of(ALL, SourceNamespace="root/cimv2"), 4),
    (filter_of(ALL, Name=""), 4),
    *((destination_of(url), 4) for url in [*NO_URLS, "http:/x", "https"]),
]


def test_what_makes_no_sense_is_refused(serve):
    interop = interop_of(serve())
    for (class_name, properties), code in REFUSED:
        assert code_of(lambda c=class_name, p=properties: make(interop, c, **{"Name": "x", **p})) == code, properties
    event_filter = make(interop, "CIM_IndicationFilter", Name="f", Query=ALL, QueryLanguage="DMTF:CQL")
    handler = make(interop, "CIM_ListenerDestinationCIMXML", Name="d", Destination="HTTPS://[::1]:5989/listener?x")
    nowhere = pywbem.CIMInstanceName(event_filter.classname, {**event_filter.keybindings, "Name": "z"}, namespace=event_filter.namespace)
    ends = {"Filter": event_filter, "Handler": handler}
    for properties, code in [
        ({"Filter": nowhere}, 4),
        ({"Handler": event_filter}, 4),
        *(({policy: pywbem.Uint16(3)}, 7) for policy in ("OnFatalErrorPolicy", "RepeatNotificationPolicy", "SubscriptionState")),
        ({"SubscriptionDuration": pywbem.Uint64(60)}, 7),
    ]:
        assert code_of(lambda p=properties: make(interop, "CIM_IndicationSubscription", **{**ends, **p})) == code, properties
    handler.classname = "cim_listenerDestination"
    make(interop, "CIM_IndicationSubscription", **ends)
    handlers = [subscription["Handler"].classname for subscription in interop.EnumerateInstances("CIM_IndicationSubscription")]
    assert handlers == ["CIM_ListenerDestinationCIMXML"], "as it is, not as it was named"
    for what in (lambda: make(interop, "CIM_IndicationSubscription", **ends), lambda: make(interop, "CIM_IndicationFilter", Name="f", Query=ALL, QueryLanguage="WQL")):  # fmt: skip
        assert code_of(what) == 11
    for used in (event_filter, handler):
        assert code_of(interop.DeleteInstance, used) == 1, "a subscription uses it"


def test_the_message_is_what_listeners_read(serve, listen):
    host, listener = serve(), listen()
    subscribe(host, listener.url, "SELECT Number, Text FROM TST_Alert WHERE Number = 2", "DMTF:CQL")
    ring(host, 3, "a < b")
    wait_until(lambda: listener.bodies)
    assert without_id(listener.bodies[0]) == INDICATION
    headers = listener.headers[0]
    assert headers["CIMExport"] == "MethodRequest"
    assert headers["CIMExportMethod"] == "ExportIndication"
    assert headers["Content-Type"] == 'application/xml; charset="utf-8"'
    assert host.server.stop() == 0
    assert listener.numbers == [2]


@pytest.mark.parametrize(
    "answers,numbers",
    [
        ([503, 429], [1, 1, 1, 2, 3]),  # it may take it later
        ([500, 500, 500], [1, 1, 1, 2, 3]),  # given up
        ([400], [1, 2, 3]),  # refused
        (["error", 302], [1, 2, 3]),
        ([200, "hang"], [1, 2, 2, 3]),
    ],
)
def test_what_is_not_taken_is_tried_again_in_order(serve, listen, answers, numbers):
    host, listener = serve("--delivery-timeout", 3), listen(answers)
    subscribe(host, listener.url)
    ring(host, 3)
    wait_until(lambda: len(listener.numbers) == len(numbers))
    assert listener.numbers == numbers


def test_dead_and_slow_listeners_hold_up_nobody(serve, listen):
    host, well, slow = serve("--delivery-timeout", 30), listen(), listen(["hang"])
    for url in (f"http://127.0.0.1:{free_port()}", slow.url, well.url):
        subscribe(host, url)
    begin = time.monotonic()
    assert ring(host, 200) == 200
    wait_until(lambda: len(well.bodies) == 200)
    assert time.monotonic() - begin < 30
    assert well.numbers == list(range(1, 201))
    wait_until(lambda: slow.numbers == [1])

    begin = time.monotonic()
    assert host.server.stop() == 0
    assert time.monotonic() - begin < 15
    assert any("the server stops" in line and slow.url in line for line in host.server.lines)


def test_a_full_queue_loses_the_oldest(serve, listen):
    host, listener = serve("--max-indications", 5, "--delivery-timeout", 60), listen(["hang"])
    subscribe(host, listener.url)
    ring(host, 1)
    wait_until(lambda: listener.bodies)
    ring(host, 20)
    listener.release()
    wait_until(lambda: len(listener.bodies) == 6)
    assert listener.numbers == [1, 16, 17, 18, 19, 20]
    wait_until(lambda: any("15 indications are lost" in line for line in host.server.lines))


def test_https_listeners_must_prove_who_they_are(serve, listen, identity):
    host, listener = serve("--listener-ca", identity[0]), listen(identity=identity)
    subscribe(host, listener.url)
    ring(host, 1)
    wait_until(lambda: listener.numbers == [1])

    distrusting = serve()
    subscribe(distrusting, listener.url)
    ring(distrusting, 1)
    wait_until(lambda: any(listener.url in line and "1 indication is lost" in line for line in distrusting.server.lines))
    assert listener.numbers == [1]


@pytest.mark.parametrize("order", ["sfcb", "open-pegasus"])
def test_subscriptions_survive_a_restart(serve, listen, tmp_path, order):
    listener, state = listen(), tmp_path / "state"
    host = serve("--state", state, "--indication-order", order)
    before = host.pywbem.GetInstance(subscribe(host, listener.url))
    assert state.stat().st_mode & 0o777 == 0o700
    file = state / "subscriptions.json"
    assert file.stat().st_mode & 0o777 == 0o600

    command = [*host.server.arguments()[:3], "--no-auth", "--port", "0", "--state", state]
    second = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, check=False)
    assert (second.returncode, "another process uses it" in second.stderr) == (1, True)

    host.server.stop()
    with socket.create_server(("127.0.0.1", 0)) as taken:
        elsewhere = [str(taken.getsockname()[1]) if word == "0" else word for word in command]
        third = subprocess.run(elsewhere, capture_output=True, text=True, timeout=TIMEOUT, check=False)
        assert (third.returncode, "cannot listen on" in third.stderr) == (1, True), "the stored subscriptions are taken back"
    host = serve("--state", state, "--indication-order", order)
    again = host.pywbem.GetInstance(before.path)
    assert again == before
    ring(host, 2)
    wait_until(lambda: listener.numbers == [1, 2])
    host.pywbem.DeleteInstance(before.path)
    assert ring(host, 1) == 0
    host.server.stop()
    assert json.loads(file.read_text(encoding="utf-8"))["subscriptions"] == []

    empty = '"destinations": [], "subscriptions": []}'
    for spoilt in [file.read_text(encoding="utf-8")[:-10], "", "[]", '{"version": 2, "filters": [], ' + empty,
                   '{"version": 1, "filters": [5], ' + empty, "[" * 100000]:  # fmt: skip
        file.write_text(spoilt, encoding="utf-8")
        third = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, check=False)
        assert (third.returncode, f"{file} is damaged: it is " in third.stderr) == (1, True), third.stderr
        assert "exception" not in third.stderr and "move it away" in third.stderr
        assert file.read_text(encoding="utf-8") == spoilt


def test_what_an_upgrade_takes_away_is_kept_aside(serve, listen, tmp_path):
    listener, state = listen(), tmp_path / "state"
    host = serve("--state", state)
    subscribe(host, listener.url)
    assert host.server.stop() == 0
    file = state / "subscriptions.json"
    sound = file.read_text(encoding="utf-8")
    (state / "subscriptions.json.a1B2c3").write_text("half", encoding="utf-8")

    for gone in (sound.replace("FROM TST_Alert", "FROM TST_Gone"), sound.replace('"QueryLanguage"', '"Colour": "red",\n"QueryLanguage"')):
        file.write_text(gone, encoding="utf-8")
        host = serve("--state", state)
        told = [line for line in host.server.lines if f"{file}: kept aside" in line]
        assert len(told) == 2, "the filter, and the subscription that needs it"
        assert interop_of(host).EnumerateInstances("CIM_IndicationFilter") == []
        assert ring(host, 1) == 0
        assert [path.name for path in state.iterdir()] == ["subscriptions.json"], "what a write left behind is gone"
        make(interop_of(host), "CIM_IndicationFilter", Name="other", Query=ALL, QueryLanguage="WQL")
        assert host.server.stop() == 0
        kept = json.loads(file.read_text(encoding="utf-8"))
        assert [len(kept[name]) for name in ("filters", "destinations", "subscriptions")] == [2, 1, 1]

    file.write_text(sound, encoding="utf-8")
    host = serve("--state", state)
    ring(host, 1)
    wait_until(lambda: listener.numbers == [1])


def test_failed_deliveries_are_told_within_bounds(serve):
    host = serve()
    subscribe(host, f"http://127.0.0.1:{free_port()}")
    ring(host, 100)

    def told():
        return len([line for line in host.server.lines if " listener " in line])

    wait_until(lambda: told() == 10)
    time.sleep(1)
    assert told() == 10, "more are counted, not told"
