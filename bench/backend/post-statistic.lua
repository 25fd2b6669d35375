-- wrk script: POST one statistics record per request.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"stat_id":0,"account_id":7,"type_id":0,"total_count":120,"total_success":3,"total_time":"0","info":"{}","created_time":"2024-01-02 03:04:05Z"}'
