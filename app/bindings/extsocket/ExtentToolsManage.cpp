/*
 * Connects Qt's socket signals to slots: a new connection is stored as a Client record, and a
 * MySocket emits the bytes it receives together with the sender's address.
 */
#include "ExtentToolsManage.h"
#include "LogCategories.h"

#include <QDebug>
#include <QHostAddress>

ExtentToolsManage::ExtentToolsManage(QObject* parent) : QObject(parent) {
    // The server is set up but never listens.
    connect(&server_, &QTcpServer::newConnection, this, &ExtentToolsManage::NewConnect);
}

void ExtentToolsManage::NewConnect() {
    // The socket is a child of server_, which deletes it; the Client record only points to it.
    QTcpSocket* socket = server_.nextPendingConnection();
    if (!socket) return;
    connect(socket, &QTcpSocket::readyRead, this, &ExtentToolsManage::ReadSocketMessage);
    connect(socket, &QTcpSocket::disconnected, this, &ExtentToolsManage::SocketDisconnect);
    Client client;
    client.socket = socket;
    clients_.append(client);
}

void ExtentToolsManage::ReadSocketMessage() {}

void ExtentToolsManage::SocketDisconnect() {}

void ExtentToolsManage::HandleTimeroutTick() {
    if (!queue_.isEmpty()) qCDebug(lcExtSocket) << "Pop Queue";
}

void ExtentToolsManage::AddMsgToQueue(ExtentMsg Msg) {
    queue_.append(Msg);
}

MySocket::MySocket(int id, QObject* parent) : QTcpSocket(parent), id_(id) {
    connect(this, &QTcpSocket::readyRead, this, &MySocket::recvData);
}

void MySocket::recvData() {
    // TCP keeps no message boundaries, so one block may hold part of a message or several.
    const QByteArray data = readAll();
    // Drop the "::ffff:" of an IPv4 address mapped into IPv6.
    const QString peer = peerAddress().toString().mid(7);
    emit revData(peer, data);
}

void MySocket::sendMsg(QByteArray msg, int id) {
    // Messages for another id are ignored, so one signal can feed several sockets.
    if (id == id_) write(msg);
}
